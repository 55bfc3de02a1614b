#include "unResponsavel.h"

#include "unDialogos.h"
#include "unExcecoes.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"

namespace
{

// The responsible party as the database holds it now: type, inscription and state.
struct TAnterior {
    int tipo = 0;
    qint64 inscricao = 0;
    QString estado;
};

TAnterior ResponsavelAtual(TDBUtils &banco)
{
    TAnterior anterior;
    const TResultadoPtr r =
        banco.OpenQuery(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA FROM "
                                       "SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"));
    if (!r->Vazio()) {
        anterior.tipo = static_cast<int>(r->Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger());
        anterior.inscricao = r->Campo(QStringLiteral("NU_INSCRICAO")).AsInteger();
        anterior.estado = r->Campo(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
    }
    return anterior;
}

} // namespace

TResponsavel::TResponsavel()
{
    TResponsavel::Inicializar();
}

void TResponsavel::Inicializar()
{
    TEstabelecimento::Inicializar();
    Mensagem.clear();
}

void TResponsavel::LiberarObjetos()
{
    TEstabelecimento::LiberarObjetos();
}

void TResponsavel::CarregarCampos()
{
    TEstabelecimento::CarregarCampos();
    Contato = Campo(QStringLiteral("NO_CONTATO")).AsString();
    Email = Campo(QStringLiteral("CO_ENDERECO_VIRTUAL_CONTATO")).AsString();
}

bool TResponsavel::CarregarResponsavel()
{
    return Abrir(Consulta(QStringLiteral("WHERE EMP.IC_ESTADO_EMPRESA IN ('R', 'A')")));
}

bool TResponsavel::ValidarContato()
{
    Mensagem.clear();
    const bool valido = TUtilitarios::NomeValido(Contato) && TUtilitarios::SomenteLetras(Contato);
    Contato = Contato.trimmed();
    if (!valido)
        Mensagem = QStringLiteral("0097");
    return Mensagem.isEmpty();
}

bool TResponsavel::IncluirResponsavel()
{
    Mensagem.clear();
    TEndereco &e = Endereco();
    try {
        Banco().ExecSql(
            QStringLiteral(
                "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, SG_UF, NO_RAZAO_SOCIAL, "
                "DE_LOGRADOURO, "
                "NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, "
                "IC_ESTADO_EMPRESA) VALUES (") +
            QStringList{QString::number(TipoInscricao), QString::number(NumeroInscricao()),
                        TUtilitarios::SqlTexto(e.UF), TUtilitarios::SqlTexto(RazaoSocial),
                        TUtilitarios::SqlTexto(e.Logradouro), TUtilitarios::SqlTexto(e.Bairro), SqlNumero(e.CEP),
                        TUtilitarios::SqlTexto(e.Localidade), SqlNumero(DDD), SqlNumero(Telefone),
                        TUtilitarios::SqlTexto(Contato), TUtilitarios::SqlTexto(Email), QStringLiteral("'R'")}
                .join(QStringLiteral(", ")) +
            QLatin1Char(')'));
    } catch (const EBancoDados &) {
        Mensagem = QStringLiteral("0144");
        throw;
    }
    return true;
}

bool TResponsavel::AlterarResponsavel()
{
    TEndereco &e = Endereco();
    const QString sql =
        QStringLiteral(
            "UPDATE SFGTBG02_EMPRESA SET NU_TIPO_INSO_EMPRA = %1, NU_INSCRICAO = %2, SG_UF = %3, NO_RAZAO_SOCIAL = %4, "
            "DE_LOGRADOURO = %5, NO_BAIRRO = %6, NU_CEP = %7, NO_LOCALIDADE = %8, NU_DDD = %9, ")
            .arg(QString::number(TipoInscricao), QString::number(NumeroInscricao()), TUtilitarios::SqlTexto(e.UF),
                 TUtilitarios::SqlTexto(RazaoSocial), TUtilitarios::SqlTexto(e.Logradouro),
                 TUtilitarios::SqlTexto(e.Bairro), SqlNumero(e.CEP), TUtilitarios::SqlTexto(e.Localidade),
                 SqlNumero(DDD)) +
        QStringLiteral("NU_TELEFONE = %1, NO_CONTATO = %2, CO_ENDERECO_VIRTUAL_CONTATO = %3 WHERE ")
            .arg(SqlNumero(Telefone), TUtilitarios::SqlTexto(Contato), TUtilitarios::SqlTexto(Email)) +
        CondicaoInscricao(TipoInscricao, NumeroInscricao());
    try {
        return Banco().ExecSql(sql) > 0;
    } catch (const EBancoDados &) {
        return false;
    }
}

bool TResponsavel::MudarEstado(int tipo, qint64 inscricao, const QString &novo, const QString &antigo)
{
    try {
        return Banco().ExecSql(
                   QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = %1 WHERE NU_TIPO_INSO_EMPRA = %2 "
                                  "AND IC_ESTADO_EMPRESA = %3 AND NU_INSCRICAO = %4")
                       .arg(TUtilitarios::SqlTexto(novo), QString::number(tipo), TUtilitarios::SqlTexto(antigo),
                            QString::number(inscricao))) > 0;
    } catch (const EBancoDados &) {
        return false;
    }
}

bool TResponsavel::ExcluirInscricao(int tipo, qint64 inscricao)
{
    try {
        Banco().ExecSql(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA WHERE ") + CondicaoInscricao(tipo, inscricao));
    } catch (const EBancoDados &) {
        return false;
    }
    return true;
}

bool TResponsavel::AtualizarAbertura(int tipo, qint64 inscricao)
{
    try {
        Banco().ExecSql(
            QStringLiteral("UPDATE SFGTBG01_ABERTURA_RECOLHIMENTO SET NU_TIPO_INSO_EMPRA = %1, NU_INSCRICAO = %2")
                .arg(QString::number(tipo), QString::number(inscricao)));
    } catch (const EBancoDados &) {
        return false;
    }
    return true;
}

bool TResponsavel::Gravar()
{
    Mensagem.clear();
    try {
        // Several rows change together; a failure half-way must leave the previous party intact.
        TTransacaoPropria transacao(Banco());
        const int tipo = TipoInscricao;
        const qint64 inscricao = NumeroInscricao();
        const TAnterior anterior = ResponsavelAtual(Banco());
        const bool existe = !Banco()
                                 .OpenQuery(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA FROM SFGTBG02_EMPRESA WHERE ") +
                                            CondicaoInscricao(tipo, inscricao))
                                 ->Vazio();
        const bool haAnterior = !anterior.estado.isEmpty();
        const bool mesmo = haAnterior && anterior.tipo == tipo && anterior.inscricao == inscricao;
        const auto rebaixarAnterior = [&]() {
            if (!haAnterior || mesmo)
                return true;
            if (anterior.estado != QStringLiteral("R"))
                return MudarEstado(anterior.tipo, anterior.inscricao, QStringLiteral("E"), anterior.estado);
            return ExcluirInscricao(anterior.tipo, anterior.inscricao);
        };
        bool ok;
        // The state the row ends in: the same party keeps the state it has in the table, whatever
        // this object was filled with.
        QString estado = anterior.estado;
        if (!existe) {
            ok = IncluirResponsavel() && AtualizarAbertura(tipo, inscricao) && rebaixarAnterior();
            estado = QStringLiteral("R");
        } else {
            ok = true;
            if (!mesmo) {
                ok = AtualizarAbertura(tipo, inscricao) && rebaixarAnterior() &&
                     MudarEstado(tipo, inscricao, QStringLiteral("A"), QStringLiteral("E"));
                estado = QStringLiteral("A");
            }
            ok = ok && AlterarResponsavel();
        }
        if (!ok) {
            Mensagem = QStringLiteral("0144");
            return false;
        }
        transacao.Confirmar();
        Estado = estado;
    } catch (const EErro &) {
        Mensagem = QStringLiteral("0144");
        return false;
    }
    Dialogos().EstadoResponsavelAlterado(TipoInscricao, NumeroInscricao(), Estado);
    return true;
}

bool TResponsavel::GravarDataPagamento()
{
    Mensagem.clear();
    try {
        const bool vazio =
            Banco().OpenQuery(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA FROM SFGTBG01_ABERTURA_RECOLHIMENTO"))->Vazio();
        const QString tipo = QString::number(TipoInscricao);
        const QString inscricao = QString::number(NumeroInscricao());
        const QString data = TUtilitarios::SqlData(DataPagamento);
        if (vazio)
            Banco().ExecSql(
                QStringLiteral(
                    "INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO(NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
                    "VALUES (%1, %2, %3)")
                    .arg(tipo, inscricao, data));
        else
            Banco().ExecSql(
                QStringLiteral("UPDATE SFGTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = %1, NU_TIPO_INSO_EMPRA = %2, "
                               "NU_INSCRICAO = %3")
                    .arg(data, tipo, inscricao));
    } catch (const EBancoDados &) {
        Mensagem = QStringLiteral("0144");
    }
    return Mensagem.isEmpty();
}
