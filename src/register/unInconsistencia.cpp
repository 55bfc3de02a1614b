#include "unInconsistencia.h"

#include "unExcecoes.h"
#include "unUtilitarios.h"

namespace
{

// Text columns are narrow; a field read from a damaged line must not make the finding itself fail.
QString SqlTextoLimitado(const QString &texto, int tamanho)
{
    return TUtilitarios::SqlTexto(texto.left(tamanho));
}

} // namespace

QString TInconsistencia::ConteudoFormatado(const QString &conteudo)
{
    return conteudo.left(70).leftJustified(70, QLatin1Char(' '));
}

void TInconsistencia::LiberarObjetos()
{
    Categoria.clear();
    TipoArquivo = 0;
    NumeroMensagem = 0;
    Conteudo.clear();
    Linha = 0;
    TipoInscricaoEmpresa.clear();
    Registro.clear();
    PIS.clear();
    InscricaoEmpresa.clear();
    NomeEmpregado.clear();
    DataAdmissao.clear();
    Numero = 0;
    RazaoSocial.clear();
    RazaoSocialResponsavel.clear();
    InscricaoResponsavel.clear();
    TipoInscricaoResponsavel.clear();
    DescricaoMensagem.clear();
}

void TInconsistencia::CarregarCampos()
{
    TNegocio::CarregarCampos();
    const auto texto = [this](const char *coluna) { return Campo(QLatin1String(coluna)).AsString(); };
    TipoArquivo = Inteiro("NU_ARQUIVO");
    Registro = texto("CO_REGISTRO");
    Linha = Inteiro("NU_LINHA_ERRO");
    NumeroMensagem = Inteiro("NU_MENSAGEM");
    DescricaoMensagem = TUtilitarios::CompletarMensagem(NumeroMensagem, texto("DE_MENSAGEM"));
    Conteudo = texto("DE_CONTEUDO_CAMPO");
    TipoInscricaoEmpresa = texto("NU_TIPO_INSCRICAO_EMPRESA");
    InscricaoEmpresa = texto("NU_INSCRICAO_EMPRESA");
    TipoInscricaoResponsavel = texto("NU_TIPO_INSCRICAO_RSPNL_INCNA");
    InscricaoResponsavel = texto("NU_INSCRICAO_RSPNL_INCNA");
    PIS = texto("CO_PIS_INCONSISTENCIA");
    NomeEmpregado = texto("NO_EMPREGADO");
    DataAdmissao = texto("DT_ADMISSAO_INCONSISTENCIA");
    Categoria = texto("CO_CATEGORIA_INCONSISTENCIA");
    Numero = InteiroLongo("NU_INCONSISTENCIA");
    RazaoSocialResponsavel = texto("NO_RAZAO_SOCIAL_RSPNL_INCNA");
    RazaoSocial = texto("NO_RAZAO_SOCIAL");
}

int TInconsistencia::GravarInconsistencia(TDBUtils *banco)
{
    TDBUtils &bd = banco ? *banco : Banco();
    // "ddmmyyyy"; an empty or unreadable date is stored as no date.
    const TDateTime admissao = TUtilitarios::TextoParaData(DataAdmissao, false);
    try {
        // No code at all is a finding the message table has no text for (a reason the bank added
        // later): stored without one, its content says what it was.
        if (NumeroMensagem != SemCodigo &&
            bd.OpenQuery(QStringLiteral("SELECT NU_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = ") +
                         QString::number(NumeroMensagem))
                ->Vazio())
            return MensagemInexistente;
        const QStringList valores = {
            QStringLiteral("GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1)"),
            NumeroMensagem == SemCodigo ? QStringLiteral("Null") : QString::number(NumeroMensagem),
            QString::number(TipoArquivo),
            SqlTextoLimitado(Registro, 10),
            TUtilitarios::SqlInteiro(Linha),
            TUtilitarios::SqlTexto(ConteudoFormatado(Conteudo)),
            SqlTextoLimitado(TipoInscricaoResponsavel, 4),
            SqlTextoLimitado(InscricaoResponsavel, 20),
            SqlTextoLimitado(RazaoSocialResponsavel, 100),
            SqlTextoLimitado(TipoInscricaoEmpresa, 4),
            SqlTextoLimitado(InscricaoEmpresa, 20),
            SqlTextoLimitado(RazaoSocial, 100),
            SqlTextoLimitado(PIS, 20),
            TUtilitarios::SqlData(admissao),
            SqlTextoLimitado(Categoria, 4),
            SqlTextoLimitado(NomeEmpregado, 100),
        };
        bd.ExecSql(
            QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, "
                           "CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, "
                           "NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, "
                           "NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, "
                           "CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO) VALUES (") +
            valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
    } catch (const EBancoDados &) {
        return FalhaGravacao;
    }
    return Gravada;
}

bool TInconsistencia::RegistrarInconsistenciaCadastro(const QString &codigo, const QString &tipoInscricaoResponsavel,
                                                      const QString &nomeEmpregado, const QString &admissao,
                                                      const QString &categoria, const QString &pis,
                                                      const QString &razaoSocial, const QString &inscricaoEmpresa,
                                                      const QString &tipoInscricaoEmpresa,
                                                      const QString &razaoSocialResponsavel,
                                                      const QString &inscricaoResponsavel)
{
    try {
        LiberarObjetos();
        NumeroMensagem = TUtilitarios::TextoParaInteiro(codigo);
        TipoArquivo = ArquivoRescisorio;
        TipoInscricaoResponsavel = tipoInscricaoResponsavel;
        NomeEmpregado = nomeEmpregado;
        DataAdmissao = admissao;
        Categoria = categoria;
        PIS = pis;
        RazaoSocial = razaoSocial;
        InscricaoEmpresa = inscricaoEmpresa;
        TipoInscricaoEmpresa = tipoInscricaoEmpresa;
        RazaoSocialResponsavel = razaoSocialResponsavel;
        InscricaoResponsavel = inscricaoResponsavel;
        // A finding that was not stored is not reported as stored.
        return GravarInconsistencia() == Gravada;
    } catch (const std::exception &) {
        return false;
    }
}

bool TInconsistencia::ApagarInconsistencias()
{
    try {
        ::ApagarInconsistencias(TipoArquivo);
    } catch (const EBancoDados &) {
        return false;
    }
    return true;
}

bool TInconsistencia::ListarInconsistencias(const QString &tipo)
{
    Filtro = tipo.trimmed();
    QString sql = QStringLiteral(
        "SELECT ARQ.NU_ARQUIVO, ARQ.CO_REGISTRO, ARQ.NU_LINHA_ERRO, ARQ.NU_MENSAGEM, ERRO.DE_MENSAGEM, "
        "ARQ.DE_CONTEUDO_CAMPO, "
        "ARQ.NU_TIPO_INSCRICAO_EMPRESA, ARQ.NU_INSCRICAO_EMPRESA, ARQ.NU_TIPO_INSCRICAO_RSPNL_INCNA, "
        "ARQ.NU_INSCRICAO_RSPNL_INCNA, "
        "ARQ.CO_PIS_INCONSISTENCIA, ARQ.NO_EMPREGADO, ARQ.DT_ADMISSAO_INCONSISTENCIA, ARQ.CO_CATEGORIA_INCONSISTENCIA, "
        "ARQ.NU_INCONSISTENCIA, ARQ.NO_RAZAO_SOCIAL_RSPNL_INCNA, ARQ.NO_RAZAO_SOCIAL FROM "
        "SFGTBG18_INCONSISTENCIA_ARQUIVO ARQ "
        "LEFT JOIN SFGTBT13_MENSAGEM_SISTEMA ERRO ON ARQ.NU_MENSAGEM = ERRO.NU_MENSAGEM");
    if (!Filtro.isEmpty())
        sql += QStringLiteral(" WHERE ARQ.NU_ARQUIVO = ") + QString::number(TUtilitarios::TextoParaInteiro(Filtro));
    sql +=
        QStringLiteral(" ORDER BY ARQ.NU_INCONSISTENCIA, ARQ.NU_INSCRICAO_EMPRESA, ARQ.NO_EMPREGADO, ARQ.NU_ARQUIVO, "
                       "ARQ.CO_REGISTRO, ARQ.NU_LINHA_ERRO");
    return Abrir(sql);
}

bool TInconsistencia::ListarTipo1()
{
    return ListarInconsistencias(QStringLiteral("1"));
}
bool TInconsistencia::ListarTipo2()
{
    return ListarInconsistencias(QStringLiteral("2"));
}
bool TInconsistencia::ListarTipo3()
{
    return ListarInconsistencias(QStringLiteral("3"));
}
bool TInconsistencia::ListarTipo4()
{
    return ListarInconsistencias(QStringLiteral("4"));
}
bool TInconsistencia::ListarTipo5()
{
    return ListarInconsistencias(QStringLiteral("5"));
}
