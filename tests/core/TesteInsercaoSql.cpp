// Statements read from files: only one insert with literal values per line is ever accepted.
#include "unInsercaoSql.h"

#include <gtest/gtest.h>

namespace
{

QVector<TInsercaoSql> LerTodas(const QString &texto, QString *erro = nullptr)
{
    TLeitorInsercoes leitor(texto);
    QVector<TInsercaoSql> lidas;
    TInsercaoSql insercao;
    while (leitor.Proxima(insercao))
        lidas.push_back(insercao);
    if (erro)
        *erro = leitor.Erro();
    return lidas;
}

TEST(LeitorInsercoes, LiteraisComoForamEscritos)
{
    const QString texto = QStringLiteral(
        "INSERT INTO T (A, b, C_1, D, E) VALUES ('O''Brien; -- ação\nsegunda linha', -12.50, NULL, 3, '');\r\n"
        "\n"
        "  insert into T (A) values (1.5e-3)\n");
    QString erro;
    const QVector<TInsercaoSql> lidas = LerTodas(texto, &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    ASSERT_EQ(lidas.size(), 2);
    EXPECT_EQ(lidas[0].tabela, QStringLiteral("T"));
    EXPECT_EQ(lidas[0].colunas, (QStringList{"A", "B", "C_1", "D", "E"}));
    const QVector<TValorSql> &v = lidas[0].valores;
    EXPECT_EQ(v[0].tipo, TValorSql::Tipo::Texto);
    EXPECT_EQ(v[0].texto, QStringLiteral("O'Brien; -- ação\nsegunda linha"));
    EXPECT_EQ(v[1].tipo, TValorSql::Tipo::Numero);
    EXPECT_EQ(v[1].texto, QStringLiteral("-12.50"));
    EXPECT_EQ(v[2].tipo, TValorSql::Tipo::Nulo);
    EXPECT_EQ(v[4].tipo, TValorSql::Tipo::Texto);
    EXPECT_TRUE(v[4].texto.isEmpty());
    EXPECT_EQ(lidas[1].valores[0].texto, QStringLiteral("1.5e-3"));
}

TEST(LeitorInsercoes, TudoQueNaoEUmaInsercaoDeLiteraisERecusado)
{
    const char *const casos[] = {
        "DELETE FROM T",
        "DROP TABLE T;",
        "EXECUTE BLOCK AS BEGIN DELETE FROM T; END",
        "INSERT INTO T (A) VALUES (1); DELETE FROM T",
        "INSERT INTO T (A) VALUES (1); INSERT INTO T (A) VALUES (2);",
        "INSERT INTO T (A) VALUES (1) -- comentário",
        "INSERT INTO T (A) SELECT A FROM U",
        "INSERT INTO T (A) VALUES ((SELECT MAX(A) FROM U))",
        "INSERT INTO T (A) VALUES (GEN_ID(G, 1))",
        "INSERT INTO T (A) VALUES (CURRENT_DATE)",
        "INSERT INTO T (A) VALUES ('a' || 'b')",
        "INSERT INTO T VALUES (1)",
        "INSERT INTO T (A, B) VALUES (1)",
        "INSERT INTO T (A) VALUES ('sem fim)",
        "UPDATE T SET A = 1",
    };
    for (const char *caso : casos) {
        QString erro;
        LerTodas(QString::fromUtf8(caso), &erro);
        EXPECT_FALSE(erro.isEmpty()) << caso;
    }
}

TEST(LeitorInsercoes, PontoEVirgulaEOpcional)
{
    QString erro;
    const QVector<TInsercaoSql> lidas = LerTodas(
        QStringLiteral("INSERT INTO T (A) VALUES (1)\nINSERT INTO T (A) VALUES (2);\nINSERT INTO T (A) VALUES (3)"),
        &erro);
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    ASSERT_EQ(lidas.size(), 3);
    EXPECT_EQ(lidas[2].valores[0].texto, QStringLiteral("3"));
}

TEST(LeitorInsercoes, ErroDizALinha)
{
    QString erro;
    const QVector<TInsercaoSql> lidas = LerTodas(
        QStringLiteral("INSERT INTO T (A) VALUES ('x\ny');\nINSERT INTO T (A) VALUES (1);\nDELETE FROM T;\n"), &erro);
    EXPECT_EQ(lidas.size(), 2);
    EXPECT_TRUE(erro.startsWith(QStringLiteral("linha 4:"))) << erro.toStdString();
}

TEST(LeitorInsercoes, ValoresDeUmaLinhaComVaziosNulos)
{
    struct TCaso {
        const char *linha;
        QVector<TValorSql::Tipo> tipos;
    };
    using T = TValorSql::Tipo;
    const TCaso casos[] = {
        {"1,'a',,2", {T::Numero, T::Texto, T::Nulo, T::Numero}},
        {",1,", {T::Nulo, T::Numero, T::Nulo}},
        {"'a,b' , NULL", {T::Texto, T::Nulo}},
    };
    for (const TCaso &caso : casos) {
        QVector<TValorSql> valores;
        QString erro;
        ASSERT_TRUE(TLeitorInsercoes::LerValores(QString::fromUtf8(caso.linha), valores, erro)) << caso.linha;
        QVector<T> tipos;
        for (const TValorSql &v : valores)
            tipos << v.tipo;
        EXPECT_EQ(tipos, caso.tipos) << caso.linha;
    }
    for (const char *recusada : {"1); DELETE FROM T; --", "1,(SELECT 1 FROM RDB$DATABASE)", "1 2"}) {
        QVector<TValorSql> valores;
        QString erro;
        EXPECT_FALSE(TLeitorInsercoes::LerValores(QString::fromUtf8(recusada), valores, erro)) << recusada;
    }
}

} // namespace
