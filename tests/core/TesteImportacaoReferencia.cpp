// Refreshing the CNAE and CBO tables from the official CSV publications.
#include "BaseTeste.h"

#include "unImportacaoReferencia.h"
#include "unResultado.h"
#include "unUtilitarios.h"

#include <QFile>

namespace
{

using TTabela = TImportacaoReferencia::TTabela;

QString Latin1(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct TCasoLeitura {
    const char *nome;
    TTabela tabela;
    QByteArray conteudo;
    QStringList esperadas; // "code|description"
    int ignoradas;
};

void PrintTo(const TCasoLeitura &caso, std::ostream *saida)
{
    *saida << caso.nome;
}

class LeituraReferencia : public ::testing::TestWithParam<TCasoLeitura>
{
};

TEST_P(LeituraReferencia, LinhasValidas)
{
    const TCasoLeitura &caso = GetParam();
    TImportacaoReferencia importacao(caso.tabela);
    QStringList lidas;
    for (const TImportacaoReferencia::TLinha &l : importacao.Ler(caso.conteudo))
        lidas << l.codigo + QLatin1Char('|') + l.descricao;
    EXPECT_EQ(lidas, caso.esperadas);
    EXPECT_EQ(importacao.Ignoradas(), caso.ignoradas);
}

INSTANTIATE_TEST_SUITE_P(
    Publicacoes, LeituraReferencia,
    ::testing::Values(
        // The ministry's occupation file: header, semicolons, Latin-1 accents.
        TCasoLeitura{"cbo_latin1",
                     TTabela::Cbo,
                     Latin1("CODIGO;TITULO\r\n010105;Oficial general da aeronáutica\r\n"
                            "212405;Analista de desenvolvimento de sistemas\r\n")
                         .toLatin1(),
                     {Latin1("010105|Oficial general da aeronáutica"),
                      QStringLiteral("212405|Analista de desenvolvimento de sistemas")},
                     1},
        // Saved again by a spreadsheet: UTF-8, commas, a dropped leading zero, a dashed code.
        TCasoLeitura{
            "cbo_planilha",
            TTabela::Cbo,
            QByteArray("\xEF\xBB\xBF") + Latin1("CODIGO,TITULO\n10110,Oficial do exército\n2124-10,"
                                                "\"Analista de redes, e de comunicação de dados\"\n")
                                             .toUtf8(),
            {Latin1("010110|Oficial do exército"), Latin1("212410|Analista de redes, e de comunicação de dados")},
            1},
        // Malformed lines are skipped: short code, letters, no description, a repeated code.
        TCasoLeitura{"cbo_malformada",
                     TTabela::Cbo,
                     QByteArray("CODIGO;TITULO\n2124;Familia\nABC123;Letras\n212405;\n212405;Analista\n"
                                "212405;Repetido\n000000;Zeros\n"),
                     {QStringLiteral("212405|Analista")},
                     6},
        // The detailed structure: section, division, group and class lines have no subclass;
        // descriptions may hold line breaks inside quotes.
        TCasoLeitura{"cnae_estrutura",
                     TTabela::Cnae,
                     Latin1("Seção;Divisão;Grupo;Classe;Subclasse;Denominação\n"
                            "A;;;;;AGRICULTURA, PECUÁRIA, PRODUÇÃO FLORESTAL, PESCA E AQÜICULTURA\n"
                            ";01;;;;AGRICULTURA, PECUÁRIA E SERVIÇOS RELACIONADOS\n"
                            ";;01.1;;;Produção de lavouras temporárias\n"
                            ";;;01.11-3;;Cultivo de cereais\n"
                            ";;;;0111-3/01;Cultivo de arroz\n"
                            ";;;;0111-3/02;\"Cultivo de\nmilho\"\n"
                            ";;;;6201-5/01;Desenvolvimento de programas de computador sob encomenda\n")
                         .toLatin1(),
                     {QStringLiteral("0111301|Cultivo de arroz"), QStringLiteral("0111302|Cultivo de milho"),
                      QStringLiteral("6201501|Desenvolvimento de programas de computador sob encomenda")},
                     5},
        // Code and description in one field, and bare seven-digit codes.
        TCasoLeitura{"cnae_junto",
                     TTabela::Cnae,
                     Latin1("subclasse,denominacao\n\"0113-0/00 Cultivo de cana-de-açúcar\",\n"
                            "111303,Cultivo de trigo\n9900800,Organismos internacionais\n")
                         .toUtf8(),
                     {Latin1("0113000|Cultivo de cana-de-açúcar"), QStringLiteral("0111303|Cultivo de trigo"),
                      QStringLiteral("9900800|Organismos internacionais")},
                     1},
        TCasoLeitura{"vazio", TTabela::Cnae, QByteArray(), {}, 0}),
    [](const ::testing::TestParamInfo<TCasoLeitura> &info) { return std::string(info.param.nome); });

class ImportacaoReferencia : public TBaseTeste
{
protected:
    QString Arquivo(const QByteArray &conteudo) const
    {
        const QString caminho = Pasta() + QStringLiteral("/lista.csv");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        return caminho;
    }
};

TEST_F(ImportacaoReferencia, CboSubstituiTabelaMantendoCodigoDoDomestico)
{
    Executar(QStringLiteral("INSERT INTO SFGTBT05_OCUPACAO_NIVEL_4 (CO_CBO, DE_OCUPACAO) VALUES ('999999', 'Antiga')"));
    TImportacaoReferencia importacao(TTabela::Cbo);
    ASSERT_TRUE(
        importacao.Importar(Banco(), Arquivo(Latin1("CODIGO;TITULO\n212405;Analista de desenvolvimento de sistemas\n"
                                                    "515105;Agente comunitário de saúde\n")
                                                 .toLatin1())))
        << importacao.Erro().toStdString();
    EXPECT_EQ(importacao.Carregadas(), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT05_OCUPACAO_NIVEL_4")), 3);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '999999'")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '005121'")), 1);
    const TResultadoPtr r =
        Banco().OpenQuery(QStringLiteral("SELECT DE_OCUPACAO FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = ") +
                          TUtilitarios::SqlTexto(QStringLiteral("515105")));
    EXPECT_EQ(r->Campo(QStringLiteral("DE_OCUPACAO")).AsString(), Latin1("Agente comunitário de saúde"));
}

TEST_F(ImportacaoReferencia, CnaeSubstituiTabela)
{
    TImportacaoReferencia importacao(TTabela::Cnae);
    ASSERT_TRUE(importacao.Importar(Banco(), Arquivo("0111-3/01;Cultivo de arroz\n4711-3/02;Supermercados\n")))
        << importacao.Erro().toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT03_ATIVIDADE_CNAE_NIVEL_5")), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = 111301")), 1);
}

// A file with no valid row, a file of a gigabyte (sparse: refused before it is read), or no file at
// all, is refused and the table stays as it was.
TEST_F(ImportacaoReferencia, ArquivoSemLinhaValidaRecusadoSemAlterarTabela)
{
    ASSERT_EQ(Contar(QStringLiteral("SFGTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = 6201501")), 1);
    const qint64 antes = Contar(QStringLiteral("SFGTBT03_ATIVIDADE_CNAE_NIVEL_5"));
    const QString gigabyte = Pasta() + QStringLiteral("/gigabyte.csv");
    {
        QFile f(gigabyte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0111-3/01;Cultivo de arroz\n");
        ASSERT_TRUE(f.resize(qint64(1) << 30));
    }
    for (const QString &caminho : {Arquivo(QByteArray()), Arquivo("Classe;Denominacao\n01.11-3;Cultivo de cereais\n"),
                                   Pasta() + QStringLiteral("/nao-existe.csv"), gigabyte}) {
        TImportacaoReferencia importacao(TTabela::Cnae);
        EXPECT_FALSE(importacao.Importar(Banco(), caminho)) << caminho.toStdString();
        EXPECT_FALSE(importacao.Erro().isEmpty());
        EXPECT_EQ(importacao.Carregadas(), 0);
        EXPECT_EQ(Contar(QStringLiteral("SFGTBT03_ATIVIDADE_CNAE_NIVEL_5")), antes);
        EXPECT_EQ(Contar(QStringLiteral("SFGTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = 6201501")), 1);
    }
}

TEST(TabelaReferencia, NomesAceitos)
{
    TTabela tabela = TTabela::Cbo;
    EXPECT_TRUE(TImportacaoReferencia::TabelaPorNome(QStringLiteral("CNAE"), tabela));
    EXPECT_EQ(tabela, TTabela::Cnae);
    EXPECT_TRUE(TImportacaoReferencia::TabelaPorNome(QStringLiteral("cbo"), tabela));
    EXPECT_EQ(tabela, TTabela::Cbo);
    EXPECT_FALSE(TImportacaoReferencia::TabelaPorNome(QStringLiteral("fpas"), tabela));
}

} // namespace
