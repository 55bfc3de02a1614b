// The index package: its check numbers, the refusals that leave the four tables as they were
// (including statements that are not one insert into the file's own table and entries that try
// to leave the extraction folder), and a successful import that replaces the tables, discards the
// open collection, reloads the business days and recomputes the balance complements.
#include "../register/ApoioVinculo.h"

#include "unImportacaoIndices.h"
#include "unTComplementoSaldo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <zip.h>

using namespace ApoioVinculo;
using U = TUtilitarios;

namespace
{

// One zip entry: its name, its bytes, and the modification time CriarZip stamps on it.
struct TEntrada {
    QByteArray nome;
    QByteArray conteudo;
    QDateTime gravadoEm;
};

// A package as the operator publishes it: four data files, each with its check file.
struct TPacote {
    // A single timestamp shared by all eight entries and used for every check number. Shifting one
    // entry's time by 60 seconds makes the package refused.
    QDateTime gravadoEm = QDateTime(QDate(2025, 1, 20), QTime(14, 30));
    // Each data field holds only INSERT statements into its own table, one per line and ended by
    // ";\n". Mutated cases append to or replace these bytes.
    QByteArray diasUteis = "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2025-01-02');\n"
                           "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2025-01-03');\n"
                           "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2025-01-07');\n";
    QByteArray guia = "INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                      "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES ('2025-01-01', "
                      "'2025-01-07', '2025-01-15', 1.0125, 1.0250);\n";
    QByteArray simplificado = "INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                              "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_MAIOR_0971) VALUES ('2025-01-01', "
                              "'2020-03-01', 0.5);\n";
    QByteArray proRata = "INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                         "IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES ('2025-01-01', '2025-01-15', "
                         "0.01, 0.02, 0.03);\n";

    // Builds eight entries in a fixed order: DIAUTIL, DIAUTIL.001, GUIARESCISORIA,
    // GUIARESCISORIA.001, and so on to PRORATA.001. Cases rely on this order: e[0] is DIAUTIL and
    // removeLast drops PRORATA.001.
    QVector<TEntrada> Entradas() const
    {
        // Every check file holds the same content: the decimal check number of gravadoEm followed
        // by CR LF.
        const QByteArray verificacao = QByteArray::number(TImportacaoIndices::NumeroVerificacao(gravadoEm)) + "\r\n";
        QVector<TEntrada> entradas;
        const std::pair<const char *, const QByteArray *> dados[] = {
            {"DIAUTIL", &diasUteis}, {"GUIARESCISORIA", &guia}, {"SIMPLIFICADO", &simplificado}, {"PRORATA", &proRata}};
        for (const auto &[nome, conteudo] : dados) {
            entradas.push_back({nome, *conteudo, gravadoEm});
            entradas.push_back({QByteArray(nome) + ".001", verificacao, gravadoEm});
        }
        return entradas;
    }
};

// ZIP_TRUNCATE overwrites any package left at this path, so each import reads only the entries
// given here. zip_source_buffer with 0 does not hand the buffer to libzip, and libzip reads
// buffers at zip_close. The entries' bytes must therefore live until then; they do, because
// `entradas` outlives the call.
void CriarZip(const QString &caminho, const QVector<TEntrada> &entradas)
{
    int erro = 0;
    zip_t *zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(zip, nullptr);
    for (const TEntrada &e : entradas) {
        zip_source_t *fonte = zip_source_buffer(zip, e.conteudo.constData(), zip_uint64_t(e.conteudo.size()), 0);
        const zip_int64_t indice = zip_file_add(zip, e.nome.constData(), fonte, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(indice, 0) << e.nome.constData();
        // The time is stored per entry because the regravado case expects a refusal when DIAUTIL's
        // time differs from the time its check number came from.
        ASSERT_EQ(zip_file_set_mtime(zip, zip_uint64_t(indice), time_t(e.gravadoEm.toSecsSinceEpoch()), 0), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// Returns the first entry whose name matches exactly, or nullptr. Callers dereference the result
// unchecked, so they must only pass names that Entradas() produces.
TEntrada *Achar(QVector<TEntrada> &entradas, const char *nome)
{
    for (TEntrada &e : entradas)
        if (e.nome == nome)
            return &e;
    return nullptr;
}

class TTesteImportacao : public TTesteVinculo
{
protected:
    // DataEdital and DataPagamento are globals that EstadoAnterior and imports set. They are reset
    // here so a later test does not inherit them.
    void TearDown() override
    {
        DataEdital = DataVazia;
        DataPagamento = DataVazia;
        TTesteVinculo::TearDown();
    }

    // Extraction folder. Tests expect it to hold no files after any import, whether accepted or
    // refused.
    QString Temp() const { return Pasta() + QStringLiteral("/TEMP"); }

    // Writes the entries under an accepted package name and imports them into Temp(). It copies
    // the message code (when asked), the detail and the count of complements without an index into
    // the fixture, for the assertions that follow.
    bool Importar(const QVector<TEntrada> &entradas, QString *codigo = nullptr)
    {
        const QString pacote = Pasta() + QStringLiteral("/IND_TORV.ZIP");
        CriarZip(pacote, entradas);
        TImportacaoIndices importacao(Temp());
        const bool ok = importacao.Importar(pacote);
        if (codigo)
            *codigo = importacao.Mensagem;
        detalhe = importacao.Detalhe;
        semIndice = importacao.ComplementosSemIndice;
        return ok;
    }
    // Count of complements the last import left without an index.
    int semIndice = 0;

    // What the four index tables hold (and the register beside them), to tell whether anything
    // changed.
    QString Conteudo() const
    {
        // A single string holding the row count of each index table, the latest pro-rata edict,
        // and the company and system-message counts. The last two are the tables the DELETE cases
        // aim at. Equal strings before and after an import show that a refusal changed nothing.
        QStringList partes;
        for (const QString &tabela : TImportacaoIndices::Tabelas())
            partes << tabela + QLatin1Char('=') + QString::number(Contar(tabela));
        partes << QStringLiteral("edital=") +
                      Valor(QStringLiteral("MAX(DT_EDITAL_PRORATA)"), QStringLiteral("SFGTBT18_INDICE_PRORATA"));
        partes << QStringLiteral("empresas=") + QString::number(Contar(QStringLiteral("SFGTBG02_EMPRESA")));
        partes << QStringLiteral("mensagens=") + QString::number(Contar(QStringLiteral("SFGTBT13_MENSAGEM_SISTEMA")));
        return partes.join(QLatin1Char(' '));
    }

    // Indices of an earlier edict and an open collection, as a register has them before an import.
    void EstadoAnterior() const
    {
        // Rows dated to edict 2024-12-01, plus an open collection for the fixture's Cnpj paying on
        // 2024-12-16.
        Executar(QStringLiteral("INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                                "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE) VALUES ('2024-12-01', '2024-12-06', "
                                "'2024-12-16', 1.01)"));
        Executar(QStringLiteral("INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                                "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_MAIOR_0971) VALUES ('2024-12-01', "
                                "'2020-03-01', 0.25)"));
        Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                "IN_ATRASO_MES) VALUES ('2024-12-01', '2024-12-16', 0.01)"));
        Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "DT_PAGAMENTO) VALUES (1, %1, '2024-12-16')")
                     .arg(Cnpj));
        // Loading both globals here lets tests check that a successful import clears DataPagamento
        // and moves DataEdital, and that a failed one restores them.
        CarregarDataEdital();
        CarregarDataPagamento();
    }

    // An amount column of the row that matches, with two decimals.
    QString Quantia(const QString &coluna, const QString &tabelaCondicao) const
    {
        // tabelaCondicao may carry a WHERE clause. Only the first row is read. "<sem linha>" makes
        // a missing row fail the comparison visibly instead of reading as zero.
        const TResultadoPtr r =
            Banco().OpenQuery(QStringLiteral("SELECT ") + coluna + QStringLiteral(" AS VALOR FROM ") + tabelaCondicao);
        return r->Vazio() ? QStringLiteral("<sem linha>")
                          : QString::number(r->Campo(QStringLiteral("VALOR")).AsFloat(), 'f', 2);
    }

    // Detail text of the last import. Every refusal is expected to fill it.
    QString detalhe;
};

} // namespace

// The second case differs from the first only by 59 seconds and expects the same number, so the
// seconds take no part in the check number.
TEST(NumeroVerificacao, DaDataDeGravacao)
{
    struct TCaso {
        QDateTime gravadoEm;
        qint64 numero;
    };
    const TCaso casos[] = {
        // 2x1x2 + 2^5 x 3^0 x 5^9 = 62500004; 0 + 2^3 x 3^4 x 5^3 = 81000
        {QDateTime(QDate(2009, 12, 25), QTime(14, 30)), 62581004},
        {QDateTime(QDate(2009, 12, 25), QTime(14, 30, 59)), 62581004},
        // 0x0x1 + 2^1 = 2; 0 + 1 = 1
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), 3},
        // 3x0x7 + 2^1 x 3^2 x 5^3 = 2250; 9 + 2^5 x 3^9 x 5^5 = 1968300009
        {QDateTime(QDate(2023, 7, 31), QTime(9, 59)), 1968302259},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.gravadoEm.toString().toStdString());
        EXPECT_EQ(TImportacaoIndices::NumeroVerificacao(caso.gravadoEm), caso.numero);
    }
}

// The folder part is ignored. "ind_torv.zip" is accepted while "indicestorv.zip" is not. Names
// with an extra suffix, or with IND_TORV.ZIP used as a folder, are refused.
TEST(NomePacote, SoOsDoisNomesAceitos)
{
    EXPECT_TRUE(TImportacaoIndices::NomePacoteAceito(QStringLiteral("/tmp/x/IndicesTORV.zip")));
    EXPECT_TRUE(TImportacaoIndices::NomePacoteAceito(QStringLiteral("IND_TORV.ZIP")));
    EXPECT_TRUE(TImportacaoIndices::NomePacoteAceito(QStringLiteral("/a/ind_torv.zip")));
    EXPECT_FALSE(TImportacaoIndices::NomePacoteAceito(QStringLiteral("indicestorv.zip")));
    EXPECT_FALSE(TImportacaoIndices::NomePacoteAceito(QStringLiteral("IND_TORV.ZIP.zip")));
    EXPECT_FALSE(TImportacaoIndices::NomePacoteAceito(QStringLiteral("IND_TORV.ZIP/outro.zip")));
}

TEST_F(TTesteImportacao, ImportacaoSubstituiTabelasApagaAberturaERecalculaComplementos)
{
    // A bond admitted 2001-03-01 with one complement for 03/2020 of 1000.00, computed under the
    // earlier edict before the import.
    const TDateTime admissao = Data(2001, 3, 1);
    const TChaveVinculo chave = Chave(PisA, admissao);
    GravarVinculo(PisA, admissao);
    EstadoAnterior();
    ASSERT_FALSE(Datas::Vazia(DataPagamento));
    TComplementoSaldo c;
    c.DefinirChave(chave);
    c.NumeroComplemento = QStringLiteral("1");
    c.Ano = QStringLiteral("2020");
    c.Mes = QStringLiteral("03");
    c.Remuneracao = 1000.00;
    ASSERT_TRUE(c.Gravar()) << c.Mensagem.toStdString();
    // Brings the stored deposit to its value under the earlier edict, which the next assertion
    // pins at 100.00.
    TComplementoSaldo::AtualizarTotais(-1, -1, -1, 0, DataVazia);
    const QString complemento = QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO WHERE ") + chave.Condicao();
    const QString rescisao = QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE ") + chave.Condicao();
    ASSERT_EQ(Quantia(QStringLiteral("VR_DEPOSITO"), complemento), QStringLiteral("100.00"));
    // 06/01/2025 is a business day of the delivered calendar and not of the package's.
    ASSERT_EQ(AjustarDiaUtil(false, Data(2025, 1, 6)), Data(2025, 1, 6));

    QString codigo;
    // "0074" is the success code; the refusal test ties ok to exactly this code.
    ASSERT_TRUE(Importar(TPacote().Entradas(), &codigo)) << detalhe.toStdString();
    EXPECT_EQ(codigo, QStringLiteral("0074"));

    // The tables now hold exactly the package's rows: three days and one row in each index table.
    // The 2024-12-01 pro-rata row is gone rather than kept beside the new one.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT15_DIA_UTIL")), 3);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT16_INDICE_GUIA_RESCISORIA")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT17_INDICE_SIMPLIFICADO")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA = '2025-01-01'")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT18_INDICE_PRORATA")), 1);
    EXPECT_EQ(Quantia(QStringLiteral("IN_ATRASO_1_MES"), QStringLiteral("SFGTBT18_INDICE_PRORATA")),
              QStringLiteral("0.02"));
    // The open collection row is deleted and DataPagamento emptied; DataEdital becomes the
    // package's 2025-01-01.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    EXPECT_TRUE(Datas::Vazia(DataPagamento));
    EXPECT_EQ(DataEdital, Data(2025, 1, 1));
    // The package lists 02, 03 and 07 January, so 2025-01-06 is no longer a business day and
    // resolves to 2025-01-03.
    EXPECT_EQ(AjustarDiaUtil(false, Data(2025, 1, 6)), Data(2025, 1, 3));
    // 80.00 + 0.5 x 80.00 under the new edict.
    EXPECT_EQ(Quantia(QStringLiteral("VR_DEPOSITO"), complemento), QStringLiteral("120.00"));
    // With a single complement, the rescission row's complement total equals that complement's new
    // deposit.
    EXPECT_EQ(Quantia(QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"), rescisao), QStringLiteral("120.00"));
    // The package has a simplified index for 03/2020, so no complement is left without one.
    EXPECT_EQ(semIndice, 0);
    // Nothing extracted stays behind.
    EXPECT_TRUE(QDir(Temp()).entryList(QDir::Files).isEmpty());
}

// Each case mutates a fresh package, then expects a code. Refusals must leave Conteudo()
// unchanged; acceptances must leave diasUteis business days.
TEST_F(TTesteImportacao, PacotesAceitosERecusados)
{
    struct TCaso {
        const char *nome;
        std::function<void(TPacote &, QVector<TEntrada> &)> alterar;
        const char *codigo;
        qint64 diasUteis; // after an accepted import
    };
    // Builds a mutation that replaces one named entry's bytes. Name and content are captured by
    // value so the lambda outlives this call.
    const auto mudarDados = [](const char *nome, QByteArray conteudo) {
        return [=](TPacote &, QVector<TEntrada> &e) { Achar(e, nome)->conteudo = conteudo; };
    };
    // Refusals cover entry count, names, times, check contents, statement shape, dates, paths and
    // inflated size. Acceptances cover an empty data file, other date spellings, blank lines with
    // CR LF, a missing semicolon, lowercase names and a folder prefix.
    const std::vector<TCaso> casos = {
        {"arquivo de dados regravado",
         [](TPacote &, QVector<TEntrada> &e) {
             // DIAUTIL's check file still carries the number of the original time, so only this
             // entry's time disagrees.
             Achar(e, "DIAUTIL")->gravadoEm = Achar(e, "DIAUTIL")->gravadoEm.addSecs(60);
         },
         "0192", 0},
        {"nona entrada",
         [](TPacote &, QVector<TEntrada> &e) {
             // The eight expected entries are all present; the extra ninth alone is enough for a
             // refusal.
             e.push_back({"LEIAME.TXT", "x", e[0].gravadoEm});
         },
         "0192", 0},
        {"verificacao de DIAUTIL com outra extensao",
         [](TPacote &, QVector<TEntrada> &e) { Achar(e, "DIAUTIL.001")->nome = "DIAUTIL.002"; }, "0192", 0},
        {"sete entradas", [](TPacote &, QVector<TEntrada> &e) { e.removeLast(); }, "0192", 0},
        {"entrada repetida no lugar de outra",
         [](TPacote &, QVector<TEntrada> &e) { Achar(e, "PRORATA.001")->nome = "copia/DIAUTIL.001"; }, "0192", 0},
        {"verificacao nao numerica", mudarDados("SIMPLIFICADO.001", "ABC\r\n"), "0192", 0},
        {"verificacao vazia", mudarDados("PRORATA.001", ""), "0192", 0},
        {"ultima linha invalida",
         [](TPacote &p, QVector<TEntrada> &e) {
             // The last line is an INSERT cut off mid-column-list.
             Achar(e, "PRORATA")->conteudo = p.proRata + "INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA\n";
         },
         "0192", 0},
        {"linha que o banco recusa depois de apagar as tabelas",
         [](TPacote &p, QVector<TEntrada> &e) {
             // The repeated day is, by the case name, refused by the database only after the
             // tables were emptied. The unchanged Conteudo() therefore shows the emptying is
             // undone.
             Achar(e, "DIAUTIL")->conteudo =
                 p.diasUteis + "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2025-01-02');\n";
         },
         "0192", 0},
        {"linha DELETE",
         [](TPacote &p, QVector<TEntrada> &e) {
             // Statements that are anything but one INSERT into the file's own table are refused
             // before anything is written.
             Achar(e, "SIMPLIFICADO")->conteudo = p.simplificado + "DELETE FROM SFGTBG02_EMPRESA\n";
         },
         "0192", 0},
        {"segunda instrucao na linha",
         [](TPacote &, QVector<TEntrada> &e) {
             Achar(e, "DIAUTIL")->conteudo = "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2025-01-02'); DELETE "
                                             "FROM SFGTBT13_MENSAGEM_SISTEMA\n";
         },
         "0192", 0},
        {"insercao em outra tabela",
         mudarDados("DIAUTIL", "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA) VALUES (1);\n"), "0192", 0},
        {"subselect",
         mudarDados("DIAUTIL", "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ((SELECT MAX(DT_UTIL) FROM "
                               "SFGTBT15_DIA_UTIL));\n"),
         "0192", 0},
        {"insercao sem lista de colunas",
         mudarDados("DIAUTIL", "INSERT INTO SFGTBT15_DIA_UTIL VALUES ('2025-01-02');\n"), "0192", 0},
        {"data impossivel", mudarDados("DIAUTIL", "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2025-02-30');\n"),
         "0192", 0},
        {"numero numa coluna de data",
         mudarDados("DIAUTIL", "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES (45000);\n"), "0192", 0},
        {"arquivo de dados vazio esvazia a tabela", mudarDados("GUIARESCISORIA", ""), "0074", 3},
        {"datas em outra forma que o banco lê",
         mudarDados("DIAUTIL", "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('02.01.2025');\n"
                               "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('3-JAN-2025');\n"),
         "0074", 2},
        {"linhas em branco e fim de linha CR LF",
         mudarDados("DIAUTIL", "\r\nINSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('2025-01-02')\r\n\r\n"
                               "  \r\ninsert into SFGTBT15_DIA_UTIL (DT_UTIL) values ('2025-01-03');\r\n"),
         "0074", 2},
        {"nomes em minusculas e dentro de uma pasta",
         [](TPacote &, QVector<TEntrada> &e) {
             // Lowercase names inside a folder are still matched to the expected files, giving 3
             // days.
             for (TEntrada &entrada : e)
                 entrada.nome = "indices/" + entrada.nome.toLower();
         },
         "0074", 3},
        // An entry named out of the folder refuses the package, even when its base name is expected.
        {"entrada que sobe de pasta", [](TPacote &, QVector<TEntrada> &e) { Achar(e, "DIAUTIL")->nome = "../DIAUTIL"; },
         "0192", 0},
        {"entrada que sobe de pasta no meio",
         [](TPacote &, QVector<TEntrada> &e) { Achar(e, "DIAUTIL")->nome = "indices/../../DIAUTIL"; }, "0192", 0},
        {"entrada que sobe com barra invertida",
         [](TPacote &, QVector<TEntrada> &e) { Achar(e, "DIAUTIL")->nome = "..\\DIAUTIL"; }, "0192", 0},
        {"caminho absoluto", [](TPacote &, QVector<TEntrada> &e) { Achar(e, "DIAUTIL")->nome = "/tmp/DIAUTIL"; },
         "0192", 0},
        {"unidade de disco", [](TPacote &, QVector<TEntrada> &e) { Achar(e, "DIAUTIL")->nome = "C:\\DIAUTIL"; }, "0192",
         0},
        // A few kilobytes that inflate beyond the package's limit: refused before extraction.
        {"bomba de descompressao", mudarDados("DIAUTIL", QByteArray(qsizetype(40) << 20, '\0')), "0192", 0},
    };
    // The bond and earlier state are set once. Accepted cases replace the tables, so `antes` is
    // captured again for every case.
    GravarVinculo(PisA, Data(2001, 3, 1));
    EstadoAnterior();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new package per case, because some mutations read its data fields.
        TPacote pacote;
        QVector<TEntrada> entradas = pacote.Entradas();
        caso.alterar(pacote, entradas);
        const QString antes = Conteudo();
        QString codigo;
        const bool ok = Importar(entradas, &codigo);
        EXPECT_EQ(codigo, QLatin1String(caso.codigo)) << detalhe.toStdString();
        // Success and code "0074" must agree in both directions.
        EXPECT_EQ(ok, codigo == QLatin1String("0074"));
        if (!ok) {
            // A refusal must leave the tables exactly as they were and explain itself in the
            // detail.
            EXPECT_EQ(Conteudo(), antes);
            EXPECT_FALSE(detalhe.isEmpty());
        } else {
            EXPECT_EQ(Contar(QStringLiteral("SFGTBT15_DIA_UTIL")), caso.diasUteis);
        }
        // Nothing is written beside the extraction folder, and nothing stays in it.
        EXPECT_FALSE(QFileInfo::exists(Pasta() + QStringLiteral("/DIAUTIL")));
        // Checked after every case, refused or accepted, including those whose entry names point
        // outside the folder.
        EXPECT_TRUE(QDir(Temp()).entryList(QDir::Files).isEmpty());
    }
}

// A trigger makes every update of the rescission table fail, so the import fails at the
// complements' totals after everything else is done. Tables, open collection, both dates and the
// business-day calendar must all be restored.
TEST_F(TTesteImportacao, FalhaNoFimRestauraDatasEDiasUteis)
{
    const TChaveVinculo chave = Chave(PisA, Data(2001, 3, 1));
    GravarVinculo(PisA, Data(2001, 3, 1));
    EstadoAnterior();
    TComplementoSaldo c;
    c.DefinirChave(chave);
    c.NumeroComplemento = QStringLiteral("1");
    c.Ano = QStringLiteral("2020");
    c.Mes = QStringLiteral("03");
    c.Remuneracao = 1000.00;
    ASSERT_TRUE(c.Gravar()) << c.Mensagem.toStdString();
    // The complements' totals are the last step: by then the open collection is deleted, the new
    // edict loaded and the package's business days read.
    Executar(QStringLiteral("CREATE EXCEPTION E_TESTE_TOTAIS 'totais recusados'"));
    // Fires before any update of a rescission row, which the totals step performs.
    Executar(QStringLiteral("CREATE TRIGGER T_TESTE_TOTAIS FOR SFGTBG06_INFORMACAO_RESCISAO BEFORE UPDATE AS "
                            "BEGIN EXCEPTION E_TESTE_TOTAIS; END"));
    // The globals are saved before the import so their restoration can be compared.
    const TDateTime pagamento = DataPagamento;
    const TDateTime edital = DataEdital;
    const QString antes = Conteudo();
    QString codigo;
    EXPECT_FALSE(Importar(TPacote().Entradas(), &codigo));
    EXPECT_EQ(codigo, QStringLiteral("0192"));
    EXPECT_EQ(Conteudo(), antes);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")), 1);
    EXPECT_EQ(DataPagamento, pagamento);
    EXPECT_EQ(DataEdital, edital);
    // The old calendar is back: 2025-01-06 is again a business day.
    EXPECT_EQ(AjustarDiaUtil(false, Data(2025, 1, 6)), Data(2025, 1, 6));
}

// The extraction path lies under a plain file, so the folder cannot be created; the import fails
// with "0227".
TEST_F(TTesteImportacao, SemPastaDeExtracao)
{
    QFile arquivo(Pasta() + QStringLiteral("/arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const QString pacote = Pasta() + QStringLiteral("/IND_TORV.ZIP");
    CriarZip(pacote, TPacote().Entradas());
    TImportacaoIndices importacao(Pasta() + QStringLiteral("/arquivo/TEMP"));
    EXPECT_FALSE(importacao.Importar(pacote));
    EXPECT_EQ(importacao.Mensagem, QStringLiteral("0227"));
}

// The sample package of tests/data/indices, written by tools/gerar_pacote_indices.py --edital 2025-06.
TEST_F(TTesteImportacao, PacoteDeAmostra)
{
    // Imports the sample package directly from the test data folder.
    TImportacaoIndices importacao(Temp());
    ASSERT_TRUE(importacao.Importar(QStringLiteral(TORV_TEST_DATA "/indices/IND_TORV.ZIP")))
        << importacao.Detalhe.toStdString();
    EXPECT_EQ(DataEdital, Data(2025, 6, 1));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT15_DIA_UTIL")), 17331);
    // Every competence from 01/1967 to the month before the edict.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT17_INDICE_SIMPLIFICADO WHERE DT_EDITAL_SIMPLIFICADO = '2025-06-01'")),
              58 * 12 + 5);
    // No guide index row of any other edict remains after the import.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBT16_INDICE_GUIA_RESCISORIA WHERE DT_EDITAL_GUIA <> '2025-06-01'")), 0);
    EXPECT_GT(Contar(QStringLiteral("SFGTBT18_INDICE_PRORATA")), 0);
}

namespace
{

// A complement whose competence the new package has no index for keeps its deposit, and the
// import says how many did.
TEST_F(TTesteImportacao, ComplementoSemIndiceNoPacoteEAvisado)
{
    // The complement is inserted directly with a deposit of 55.55 for 05/2019. The package's only
    // simplified index is for 03/2020, so the import counts one complement without an index and
    // keeps its deposit.
    const TChaveVinculo chave = Chave(PisA, Data(2001, 3, 1));
    GravarVinculo(PisA, Data(2001, 3, 1));
    EstadoAnterior();
    // Stored as an earlier package computed it; the new package has no index for May 2019.
    Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                            "VR_REMUNERACAO, VR_DEPOSITO) VALUES (1, %1, %2, 1, '2001-03-01', 1, 2019, 5, 1000, 55.55)")
                 .arg(chave.Inscricao)
                 .arg(chave.PIS));
    const QString complemento = QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO WHERE ") + chave.Condicao();
    const QString antes = Quantia(QStringLiteral("VR_DEPOSITO"), complemento);
    ASSERT_EQ(antes, QStringLiteral("55.55"));

    // No code is requested; only success and the count matter here.
    ASSERT_TRUE(Importar(TPacote().Entradas())) << detalhe.toStdString();
    EXPECT_EQ(semIndice, 1);
    EXPECT_EQ(Quantia(QStringLiteral("VR_DEPOSITO"), complemento), antes);
}

} // namespace
