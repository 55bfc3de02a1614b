// The inconsistency log: what a finding stores, the unknown message, deleting and listing by kind.
#include "BaseTeste.h"

#include "unInconsistencia.h"

namespace
{

class Inconsistencia : public TBaseTeste
{
protected:
    static constexpr int MensagemConhecida = 207;
    static constexpr int MensagemDesconhecida = 9876;

    void SetUp() override
    {
        TBaseTeste::SetUp();
        if (Contar(QStringLiteral("SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = %1").arg(MensagemConhecida)) == 0)
            Executar(QStringLiteral(
                         "INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (%1, 'EMPRESA')")
                         .arg(MensagemConhecida));
        Executar(
            QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = %1").arg(MensagemDesconhecida));
    }

    static void Preencher(TInconsistencia &i, int tipoArquivo, const QString &conteudo, int linha,
                          const QString &admissao)
    {
        i.LiberarObjetos();
        i.TipoArquivo = tipoArquivo;
        i.NumeroMensagem = MensagemConhecida;
        i.Conteudo = conteudo;
        i.Linha = linha;
        i.DataAdmissao = admissao;
        i.Registro = QStringLiteral("30");
        i.PIS = QStringLiteral("1201111111X"); // as read from a damaged line
        i.NomeEmpregado = QStringLiteral("JOANA D'ARC");
        i.TipoInscricaoEmpresa = QStringLiteral("1");
        i.InscricaoEmpresa = QStringLiteral("11222333000181");
        i.RazaoSocial = QStringLiteral("ALFA LTDA");
        i.Categoria = QStringLiteral("01");
    }

    // The single stored row, read back with the listing of its kind.
    TResultadoPtr Linha() const
    {
        return Banco().OpenQuery(QStringLiteral("SELECT CHAR_LENGTH(DE_CONTEUDO_CAMPO) AS TAMANHO, DE_CONTEUDO_CAMPO, "
                                                "NU_LINHA_ERRO, DT_ADMISSAO_INCONSISTENCIA, "
                                                "CO_PIS_INCONSISTENCIA, NO_EMPREGADO, NU_INSCRICAO_EMPRESA, "
                                                "NU_INSCRICAO_RSPNL_INCNA FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
    }
};

TEST_F(Inconsistencia, ConteudoLinhaEAdmissaoComoSaoGuardados)
{
    const QString longo = QString(69, QLatin1Char('A')) + QStringLiteral("BC");
    struct TCaso {
        QString conteudo;
        int linha;
        const char *admissao;
        QString conteudoGravado;
        bool linhaNula;
        QDate data;
    };
    const TCaso casos[] = {
        {longo, 12, "25122020", longo.left(70), false, QDate(2020, 12, 25)},
        {QStringLiteral("X'1"), 0, "", QStringLiteral("X'1").leftJustified(70), true, QDate()},
        {QStringLiteral("ABC"), 3, "31022020", QStringLiteral("ABC").leftJustified(70), false, QDate()}, // no such day
        {QStringLiteral("ABC"), 3, "ABCDEFGH", QStringLiteral("ABC").leftJustified(70), false, QDate()},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.admissao);
        Executar(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
        TInconsistencia i;
        Preencher(i, TInconsistencia::ArquivoFolha, caso.conteudo, caso.linha, QLatin1String(caso.admissao));
        ASSERT_EQ(i.GravarInconsistencia(), TInconsistencia::Gravada);
        const TResultadoPtr r = Linha();
        ASSERT_EQ(r->Quantidade(), 1);
        EXPECT_EQ(r->Campo(QStringLiteral("TAMANHO")).AsInteger(), 70);
        EXPECT_EQ(r->Campo(QStringLiteral("DE_CONTEUDO_CAMPO")).AsString(), caso.conteudoGravado);
        EXPECT_EQ(r->Campo(QStringLiteral("NU_LINHA_ERRO")).IsNull(), caso.linhaNula);
        EXPECT_EQ(r->Campo(QStringLiteral("DT_ADMISSAO_INCONSISTENCIA")).Valor().toDate(), caso.data);
        EXPECT_EQ(r->Campo(QStringLiteral("CO_PIS_INCONSISTENCIA")).AsString(), QStringLiteral("1201111111X"));
        EXPECT_EQ(r->Campo(QStringLiteral("NO_EMPREGADO")).AsString(), QStringLiteral("JOANA D'ARC"));
        EXPECT_EQ(r->Campo(QStringLiteral("NU_INSCRICAO_EMPRESA")).AsString(), QStringLiteral("11222333000181"));
        EXPECT_TRUE(r->Campo(QStringLiteral("NU_INSCRICAO_RSPNL_INCNA")).IsNull());
    }
}

TEST_F(Inconsistencia, MensagemInexistenteNaoGravaEDevolve396)
{
    TInconsistencia i;
    Preencher(i, TInconsistencia::ArquivoSaldos, QStringLiteral("X"), 1, QString());
    i.NumeroMensagem = MensagemDesconhecida;
    EXPECT_EQ(i.GravarInconsistencia(&Banco()), TInconsistencia::MensagemInexistente);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")), 0);
}

TEST_F(Inconsistencia, FalhaDoBancoDevolveZero)
{
    TInconsistencia i;
    Preencher(i, TInconsistencia::ArquivoSaldos, QStringLiteral("X"), 1, QString());
    i.TipoArquivo = 99999; // beyond the column
    EXPECT_EQ(i.GravarInconsistencia(), TInconsistencia::FalhaGravacao);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")), 0);
}

TEST_F(Inconsistencia, DoCadastroVaiParaOTipo3EConfessaQuandoNaoGravou)
{
    TInconsistencia i;
    EXPECT_TRUE(i.RegistrarInconsistenciaCadastro(QStringLiteral("0207"), QStringLiteral("1"), QStringLiteral("ANA"),
                                                  QStringLiteral("01022021"), QStringLiteral("1"),
                                                  QStringLiteral("12011111119"), QStringLiteral("ALFA LTDA"),
                                                  QStringLiteral("11222333000181"), QStringLiteral("1"),
                                                  QStringLiteral("CONTABIL"), QStringLiteral("12345678000195")));
    EXPECT_EQ(Contar(QStringLiteral(
                  "SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 AND NU_MENSAGEM = 207 "
                  "AND DT_ADMISSAO_INCONSISTENCIA = '2021-02-01' AND NU_INSCRICAO_RSPNL_INCNA = '12345678000195' "
                  "AND NO_RAZAO_SOCIAL_RSPNL_INCNA = 'CONTABIL'")),
              1);
    EXPECT_FALSE(i.RegistrarInconsistenciaCadastro(QString::number(MensagemDesconhecida), {}, {}, {}, {}, {}, {}, {},
                                                   {}, {}, {}));
    EXPECT_FALSE(i.RegistrarInconsistenciaCadastro(QStringLiteral("XYZ"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")), 1);
}

TEST_F(Inconsistencia, ApagarEListarPorTipo)
{
    TInconsistencia i;
    for (const int tipo : {1, 3, 3}) {
        Preencher(i, tipo, QStringLiteral("CAMPO %1").arg(tipo), tipo, QStringLiteral("01022021"));
        ASSERT_EQ(i.GravarInconsistencia(), TInconsistencia::Gravada);
    }
    TInconsistencia lista;
    ASSERT_TRUE(lista.ListarTipo3());
    EXPECT_EQ(lista.Quantidade(), 2);
    EXPECT_EQ(lista.TipoArquivo, 3);
    EXPECT_EQ(lista.NumeroMensagem, MensagemConhecida);
    EXPECT_FALSE(lista.DescricaoMensagem.isEmpty());
    EXPECT_EQ(lista.DataAdmissao, QStringLiteral("01/02/2021"));
    EXPECT_EQ(lista.Conteudo.trimmed(), QStringLiteral("CAMPO 3"));
    EXPECT_FALSE(lista.ListarTipo2());
    ASSERT_TRUE(lista.ListarInconsistencias(QString()));
    EXPECT_EQ(lista.Quantidade(), 3);

    TInconsistencia apagar;
    apagar.TipoArquivo = 3;
    ASSERT_TRUE(apagar.ApagarInconsistencias());
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1")), 1);
}

} // namespace
