// The inconsistency report of each kind of check: its rows and texts, the message instead of an
// empty preview, the PDF, and torvcli inconsistencias over the same rows.
#include "ApoioCli.h"
#include "ApoioRelatorio.h"
#include "BaseTeste.h"

#include "uRelatorioInconsistencias.h"
#include "unInconsistencia.h"
#include "unSistema.h"

#include <QFile>
#include <QTemporaryDir>

namespace
{

// Fixture with six inconsistency rows of file types 1, 3 and 5, each inserted through Inserir with
// the same responsible party.
class RelatorioInconsistencias : public TBaseTeste
{
protected:
    void SetUp() override
    {
        TBaseTeste::SetUp();
        // Message 9999 must be absent so that the row using it shows just its number.
        Executar(QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 9999"));
        // Numbers out of the insertion order: the listing's order is the number's.
        Inserir(12, 141, 3, "", "NULL", "", "1", "11222333000181", "ALFA LTDA", "12345678919", "'2010-03-01'",
                "JOSE DA SILVA");
        Inserir(10, 223, 3, "", "NULL", "", "1", "11222333000181", "ALFA LTDA", "10000000016", "'2011-05-02'",
                "MARIA SOUZA");
        Inserir(11, 207, 1, "20", "5", "ABC", "1", "11222333000181", "ALFA LTDA", "12345678919", "NULL",
                "JOSE DA SILVA");
        // A message that is not in the table, a CEI and a PIS read from a damaged line.
        Inserir(15, 9999, 3, "", "0", "X", "2", "123456789012", "BETA OBRAS", "1201111111X", "NULL", "ANA");
        // The first employer again, after another: a heading of its own, the order kept.
        Inserir(17, 207, 3, "", "NULL", "", "1", "11222333000181", "ALFA LTDA", "", "NULL", "");
        // Number 20 is of type 5 and belongs only to the returns listing.
        Inserir(20, 207, 5, "40", "3", "12345", "1", "11222333000181", "ALFA LTDA", "12345678919", "NULL",
                "JOSE DA SILVA");
    }

    // Builds one INSERT. The line number and admission date go in unquoted, so callers pass "NULL"
    // or a quoted date. The content passes through TInconsistencia::ConteudoFormatado before
    // storing. The responsible party (CNPJ 12345678000195) and category '01' are the same for
    // every row.
    void Inserir(int numero, int mensagem, int tipo, const char *registro, const char *linha, const char *conteudo,
                 const char *tipoEmpresa, const char *empresa, const char *razao, const char *pis, const char *admissao,
                 const char *empregado) const
    {
        Executar(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, "
                                "NU_ARQUIVO, CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, "
                                "NU_TIPO_INSCRICAO_RSPNL_INCNA, NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, "
                                "NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, "
                                "CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, "
                                "NO_EMPREGADO) VALUES (%1, %2, %3, '%4', %5, '%6', '1', '12345678000195', "
                                "'ESCRITORIO CONTABIL', '%7', '%8', '%9', '%10', %11, '01', '%12')")
                     .arg(numero)
                     .arg(mensagem)
                     .arg(tipo)
                     .arg(QLatin1String(registro), QLatin1String(linha),
                          TInconsistencia::ConteudoFormatado(QLatin1String(conteudo)), QLatin1String(tipoEmpresa),
                          QLatin1String(empresa), QLatin1String(razao), QLatin1String(pis), QLatin1String(admissao),
                          QLatin1String(empregado)));
    }
};

TEST_F(RelatorioInconsistencias, LinhasDoTipoNaOrdemDaListagemComTextosFormatados)
{
    // The rescission listing holds the four type 3 rows: numbers 10, 12, 15 and 17.
    const TRelatorio r = ::RelatorioInconsistencias(TInconsistencia::ArquivoRescisorio);
    EXPECT_EQ(r.Titulo, QStringLiteral("Relatório de Inconsistências - Fechamento"));
    EXPECT_EQ(r.Subtitulos, (QStringList{QStringLiteral("Responsável: CNPJ 12.345.678/0001-95 - ESCRITORIO CONTABIL"),
                                         QStringLiteral("Total de inconsistências: 4")}));
    EXPECT_EQ(r.Orientacao, QPageLayout::Landscape);
    // The footer must start with the system version from the parameter table, trimmed.
    const QString versao = Banco()
                               .OpenQuery(QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA"))
                               ->Campo(0)
                               .AsString();
    EXPECT_TRUE(r.Rodape.startsWith(QStringLiteral("TORV ELETRÔNICA ") + versao.trimmed())) << r.Rodape.toStdString();
    EXPECT_TRUE(r.NomeArquivo.endsWith(QLatin1String(".pdf")));
    // Eight columns, one per field of each row checked below.
    EXPECT_EQ(r.Colunas.size(), 8);

    // Groups follow runs of the same employer in number order: ALFA (10, 12), BETA (15), then ALFA
    // again (17). A repeated employer is therefore not merged into its earlier group.
    ASSERT_EQ(r.Grupos.size(), 3);
    const QString alfa = QStringLiteral("Empresa: CNPJ 11.222.333/0001-81 - ALFA LTDA");
    EXPECT_EQ(r.Grupos[0].Titulo, alfa);
    EXPECT_EQ(r.Grupos[1].Titulo, QStringLiteral("Empresa: CEI 12.345.67890/12 - BETA OBRAS"));
    EXPECT_EQ(r.Grupos[2].Titulo, alfa);
    ASSERT_EQ(r.Grupos[0].Linhas.size(), 2);
    // Columns are message, line, record, content, PIS, name, admission and category. Number 10 has
    // a null line and an empty record and content, so those three are empty. Its PIS 10000000016
    // is shown as 100.00000.01-6 and the date 2011-05-02 as 02/05/2011.
    EXPECT_EQ(
        r.Grupos[0].Linhas[0],
        (QStringList{QStringLiteral("0223 - Data de recolhimento anterior à data de movimentação do trabalhador."),
                     QString(), QString(), QString(), QStringLiteral("100.00000.01-6"), QStringLiteral("MARIA SOUZA"),
                     QStringLiteral("02/05/2011"), QStringLiteral("01")}));
    EXPECT_EQ(r.Grupos[0].Linhas[1][0],
              QStringLiteral("0141 - Data de recolhimento anterior à data de admissão do trabalhador."));
    EXPECT_EQ(r.Grupos[0].Linhas[1][4], QStringLiteral("123.45678.91-9"));
    ASSERT_EQ(r.Grupos[1].Linhas.size(), 1);
    EXPECT_EQ(r.Grupos[1].Linhas[0],
              (QStringList{QStringLiteral("9999"), QString(), QString(), QStringLiteral("X"),
                           QStringLiteral("1201111111X"), QStringLiteral("ANA"), QString(), QStringLiteral("01")}));
    ASSERT_EQ(r.Grupos[2].Linhas.size(), 1);
    EXPECT_EQ(r.Grupos[2].Linhas[0][0], QStringLiteral("0207 - Empresa já cadastrada."));
}

// Each type's report gets its own title and only its own rows; the saldo type has none.
TEST_F(RelatorioInconsistencias, CadaTipoSoComAsSuasLinhas)
{
    struct TCaso {
        int tipo;
        const char *titulo;
        int linhas;
        QStringList primeira;
    };
    const TCaso casos[] = {
        {TInconsistencia::ArquivoFolha,
         "Relatório de Inconsistências - Folha de Pagamento",
         1,
         {QStringLiteral("0207 - Empresa já cadastrada."), QStringLiteral("5"), QStringLiteral("20"),
          QStringLiteral("ABC"), QStringLiteral("123.45678.91-9"), QStringLiteral("JOSE DA SILVA"), QString(),
          QStringLiteral("01")}},
        {TInconsistencia::ArquivoSaldos, "Relatório de Inconsistências - Arquivo de Saldo Rescisório", 0, {}},
        {TInconsistencia::ArquivoRescisorio, "Relatório de Inconsistências - Fechamento", 4, {}},
        {TInconsistencia::ArquivoRetorno,
         "Relatório de Inconsistências - Arquivo Guias Processadas na NOLVA",
         1,
         {QStringLiteral("0207 - Empresa já cadastrada."), QStringLiteral("3"), QStringLiteral("40"),
          QStringLiteral("12345"), QStringLiteral("123.45678.91-9"), QStringLiteral("JOSE DA SILVA"), QString(),
          QStringLiteral("01")}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        const TRelatorio r = ::RelatorioInconsistencias(caso.tipo);
        EXPECT_EQ(r.Titulo, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(r.QuantidadeLinhas(), caso.linhas);
        // A case with no expected first row (the rescission one) checks only the title and the
        // count.
        if (!caso.primeira.isEmpty()) {
            ASSERT_FALSE(r.Grupos.isEmpty());
            EXPECT_EQ(r.Grupos.first().Linhas.first(), caso.primeira);
        }
    }
}

// An empty report records one information message, and the preview never opens.
TEST_F(RelatorioInconsistencias, SemLinhasInformaENaoAbreAVisualizacao)
{
    const auto vista =
        ApoioRelatorio::Visualizar([] { MostrarRelatorioInconsistencias(nullptr, TInconsistencia::ArquivoSaldos); });
    EXPECT_FALSE(vista.aberta);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto,
              QStringLiteral("Não há inconsistências do arquivo de saldo rescisório."));
    EXPECT_EQ(dialogos.mensagens.first().tipo, TTipoDialogo::Informacao);
}

// Four rows open the preview on a single page, with no message.
TEST_F(RelatorioInconsistencias, ComLinhasAbreAVisualizacao)
{
    const auto vista = ApoioRelatorio::Visualizar(
        [] { MostrarRelatorioInconsistencias(nullptr, TInconsistencia::ArquivoRescisorio); });
    ASSERT_TRUE(vista.aberta);
    EXPECT_EQ(vista.relatorio.Titulo, QStringLiteral("Relatório de Inconsistências - Fechamento"));
    EXPECT_EQ(vista.relatorio.QuantidadeLinhas(), 4);
    EXPECT_EQ(vista.paginas, 1);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// The written file must start with the PDF header. A type with no rows returns false and creates
// no file.
TEST_F(RelatorioInconsistencias, GravarPdfDoTipo)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString fechamento = pasta.filePath(QStringLiteral("fechamento.pdf"));
    ASSERT_TRUE(GravarRelatorioInconsistencias(TInconsistencia::ArquivoRescisorio, fechamento));
    QFile pdf(fechamento);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
    // Nothing recorded: no file.
    const QString saldo = pasta.filePath(QStringLiteral("saldo.pdf"));
    EXPECT_FALSE(GravarRelatorioInconsistencias(TInconsistencia::ArquivoSaldos, saldo));
    EXPECT_FALSE(QFile::exists(saldo));
}

// The CSV has a header plus one row for the only type 1 inconsistency. Here the message number and
// its description are separate columns, and the employer's inscription is formatted.
TEST_F(RelatorioInconsistencias, LinhaDeComandoEmCsv)
{
    Sistema::FecharBaseDados(); // torvcli opens the database itself
    const QList<QStringList> linhas =
        LinhasCsv(RodarTorvcli(Pasta(), {QStringLiteral("inconsistencias"), QStringLiteral("--tipo"),
                                         QStringLiteral("1"), QStringLiteral("--csv")}));
    EXPECT_EQ(linhas, (QList<QStringList>{{"Tipo de Arquivo", "Linha", "Registro", "Mensagem", "Descrição", "Conteúdo",
                                           "Inscrição", "PIS/PASEP", "Nome"},
                                          {"1", "5", "20", "0207", "Empresa já cadastrada.", "ABC",
                                           "11.222.333/0001-81", "123.45678.91-9", "JOSE DA SILVA"}}));
}

TEST_F(RelatorioInconsistencias, LinhaDeComando)
{
    Sistema::FecharBaseDados(); // torvcli opens the database itself
    // The expected tab-separated line for number 11: type, line, record, message, description,
    // content, inscription, PIS and name.
    const QString folha = QStringLiteral("1\t5\t20\t0207\tEmpresa já cadastrada.\tABC\t11.222.333/0001-81\t"
                                         "123.45678.91-9\tJOSE DA SILVA");
    struct TCaso {
        QStringList argumentos;
        int saida;
        QStringList tipos; // the first field of each line, in order
        QString linhaContida;
    };
    // With no --tipo every row is listed in number order, 10, 11, 12, 15, 17, 20, which gives the
    // types 3, 1, 3, 3, 3, 5. Type 2 lists nothing and ends with code 0. A bad or missing --tipo
    // value, or an unknown option, ends with code 2 and no output lines.
    const TCaso casos[] = {
        {{}, 0, {"3", "1", "3", "3", "3", "5"}, folha},
        {{QStringLiteral("--tipo"), QStringLiteral("3")},
         0,
         {"3", "3", "3", "3"},
         QStringLiteral("3\t\t\t9999\t\tX\t12.345.67890/12\t1201111111X\tANA")},
        {{QStringLiteral("--tipo"), QStringLiteral("1")}, 0, {"1"}, folha},
        {{QStringLiteral("--tipo"), QStringLiteral("2")}, 0, {}, QString()},
        {{QStringLiteral("--tipo"), QStringLiteral("x")}, 2, {}, QString()},
        {{QStringLiteral("--tipo")}, 2, {}, QString()},
        {{QStringLiteral("--todas")}, 2, {}, QString()},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.argumentos.join(QLatin1Char(' ')).toStdString());
        const TSaidaTorvcli execucao =
            RodarTorvcli(Pasta(), QStringList{QStringLiteral("inconsistencias")} + caso.argumentos);
        // Stops the case if the process did not finish, since its output would then mean nothing.
        ASSERT_TRUE(execucao.terminou);
        const QString &saida = execucao.saida;
        EXPECT_EQ(execucao.codigo, caso.saida) << execucao.erro.toStdString();
        QStringList tipos;
        // Empty parts are skipped so that a trailing newline adds no empty type.
        for (const QString &linha : saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            tipos << linha.section(QLatin1Char('\t'), 0, 0);
        EXPECT_EQ(tipos, caso.tipos) << saida.toStdString();
        if (!caso.linhaContida.isEmpty()) {
            // Matched as a whole line, not as a substring of one.
            EXPECT_TRUE(saida.split(QLatin1Char('\n')).contains(caso.linhaContida)) << saida.toStdString();
        }
    }
}

} // namespace
