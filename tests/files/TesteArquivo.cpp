// The exchange-file base: opening and reading a Windows-1252 file, the misuse that raises, and the
// findings recorded under the reader's file type.
#include "BaseTeste.h"

#include "unArquivo.h"
#include "unBancoGravador.h"
#include "unExcecoes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace
{

// The smallest reader: a balance-load file type and nothing of its own.
class TArquivoTeste : public TArquivo
{
public:
    // Inicializar runs on construction so TipoArquivo and Prefixo are set before use; called from
    // this constructor, it reaches this class's override.
    TArquivoTeste() { Inicializar(); }
    void Inicializar() override
    {
        // Stored as NU_ARQUIVO 2: the findings tests read 2 for this reader and 1 for
        // ArquivoFolha.
        TipoArquivo = TInconsistencia::ArquivoSaldos;
        Prefixo = QStringLiteral("SS");
    }
    // Nothing of its own to free.
    void LiberarObjetos() override {}
    // Opens for writing with mode 'G' (reading gives 'L'), used only to try a read in the wrong
    // mode.
    bool AbrirGravacao() { return Abrir(QIODevice::WriteOnly, QLatin1Char('G')); }
};

// Writes the bytes untouched, so encoding and line ends are exactly the case's; a failed ASSERT
// here returns from this helper only, not from the calling test.
void Gravar(const QString &caminho, const QByteArray &bytes)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    ASSERT_EQ(arquivo.write(bytes), bytes.size());
}

// The text LerLinhas raised, or "" when it did not raise ENegocio.
QString Levantado(TArquivo &arquivo)
{
    // Only ENegocio is caught; a read that succeeds gives "" and any other exception propagates to
    // the test.
    try {
        arquivo.LerLinhas();
    } catch (const ENegocio &e) {
        return e.Mensagem();
    }
    return QString();
}

// No database here: each reading test gets only its own temporary folder, removed with the
// fixture.
class ArquivoLeitura : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_pasta.isValid()); }
    QString Caminho(const char *nome) const { return m_pasta.filePath(QLatin1String(nome)); }

private:
    QTemporaryDir m_pasta;
};

TEST_F(ArquivoLeitura, LinhasEm1252ComQualquerFimDeLinha)
{
    struct TCaso {
        const char *nome;
        QByteArray bytes;
        QStringList linhas;
    };
    // One byte per Windows-1252 character (0xC3 Ã, 0xC7 Ç, 0x80 €); CR LF and LF both end lines, a
    // final terminator adds no empty line, an unterminated last line is kept with its trailing
    // blank, an empty middle line stays empty and an empty file gives no lines.
    const TCaso casos[] = {
        {"crlf", QByteArray("10JO\xC3O\r\n20A\xC7\xC3O\r\n"), {QStringLiteral("10JOÃO"), QStringLiteral("20AÇÃO")}},
        {"lf", QByteArray("10JO\xC3O\n20A\xC7\xC3O\n"), {QStringLiteral("10JOÃO"), QStringLiteral("20AÇÃO")}},
        {"sem fim", QByteArray("10\r\n20 \x80 "), {QStringLiteral("10"), QStringLiteral("20 € ")}},
        {"linha vazia no meio",
         QByteArray("10\r\n\r\n90\r\n"),
         {QStringLiteral("10"), QString(), QStringLiteral("90")}},
        {"vazio", QByteArray(), {}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString caminho = Caminho(caso.nome);
        Gravar(caminho, caso.bytes);
        TArquivoTeste arquivo;
        arquivo.NomeArquivo = caminho;
        // AbrirLeitura loads Linhas itself; no LerLinhas call is needed.
        ASSERT_TRUE(arquivo.AbrirLeitura());
        EXPECT_TRUE(arquivo.Aberto());
        EXPECT_EQ(arquivo.Modo(), QLatin1Char('L'));
        EXPECT_EQ(arquivo.Linhas, caso.linhas);
    }
}

// A file or a line beyond the limits is refused with 0494, having read at most the limit, and
// keeps no line; one at the limit loads. The gigabyte is a sparse file: no disk, no wait.
TEST_F(ArquivoLeitura, ArquivoOuLinhaAlemDoLimiteRecusados)
{
    const qint64 limite = TArquivo::TamanhoMaximoLinha;
    struct TCaso {
        const char *nome;
        std::function<void(QFile &)> preencher;
        int codigo; // 0: loads
    };
    // Writes one line of 'A's per size, each followed by the terminator; "" leaves that line
    // unterminated.
    const auto linhas = [](QFile &f, const QList<qint64> &tamanhos, const char *fim) {
        for (const qint64 t : tamanhos) {
            f.write(QByteArray(t, 'A'));
            f.write(fim);
        }
    };
    const TCaso casos[] = {
        {"um gigabyte numa linha", [](QFile &f) { f.resize(qint64(1) << 30); }, TArquivo::CodigoTamanhoExcedido},
        {"um gigabyte de linhas curtas",
         [](QFile &f) {
             // A 4-byte first line, then the file grows to 1 GiB of zero bytes; both 1 GiB cases
             // must fail with the same code.
             f.write("10\r\n");
             f.resize(qint64(1) << 30);
         },
         TArquivo::CodigoTamanhoExcedido},
        {"linha no limite com CR LF",
         [&](QFile &f) {
             // A middle line exactly at the limit between two 10-character lines: three lines
             // load.
             linhas(f, {10, limite, 10}, "\r\n");
         },
         0},
        {"linha no limite sem fim",
         [&](QFile &f) {
             linhas(f, {10}, "\r\n");
             // The limit-length line ends the file unterminated, so two lines load; the assertion
             // below takes one off for names containing "sem fim".
             linhas(f, {limite}, "");
         },
         0},
        {"linha um além do limite",
         [&](QFile &f) {
             // One character beyond the limit in the middle is refused.
             linhas(f, {10, limite + 1, 10}, "\r\n");
         },
         TArquivo::CodigoTamanhoExcedido},
        {"linha além do limite no fim, sem fim de linha",
         [&](QFile &f) {
             linhas(f, {10}, "\n");
             // One beyond the limit as the unterminated last line is refused too.
             linhas(f, {limite + 1}, "");
         },
         TArquivo::CodigoTamanhoExcedido},
        {"um megabyte numa linha", [&](QFile &f) { linhas(f, {1 << 20}, "\n"); }, TArquivo::CodigoTamanhoExcedido},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Every case reuses one path; Truncate drops the previous case's content, and the inner
        // block closes the QFile so it is all on disk before reading.
        const QString caminho = Caminho("grande.txt");
        {
            QFile arquivo(caminho);
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
            caso.preencher(arquivo);
        }
        TArquivoTeste arquivo;
        arquivo.NomeArquivo = caminho;
        EXPECT_EQ(arquivo.AbrirLeitura(), caso.codigo == 0);
        if (caso.codigo == 0) {
            // Three lines with CR LF, two in the unterminated case; index 1 is the limit-length
            // line in both.
            ASSERT_EQ(arquivo.Linhas.size(), 3 - (QByteArray(caso.nome).contains("sem fim") ? 1 : 0));
            EXPECT_EQ(arquivo.Linhas[1].size(), limite);
            continue;
        }
        // After a refusal the code stays readable through CodigoFalhaLeitura, while the file is
        // closed and no line kept.
        EXPECT_EQ(arquivo.CodigoFalhaLeitura(), caso.codigo);
        EXPECT_FALSE(arquivo.Aberto());
        EXPECT_TRUE(arquivo.Linhas.isEmpty());
    }
}

TEST_F(ArquivoLeitura, AbertoNaoReabreEReleituraNaoDuplica)
{
    Gravar(Caminho("a.txt"), "10\r\n20\r\n");
    TArquivoTeste arquivo;
    arquivo.NomeArquivo = Caminho("a.txt");
    ASSERT_TRUE(arquivo.AbrirLeitura());
    // While open, VerificarCaminho(true) is false and VerificarCaminho(false) true.
    EXPECT_FALSE(arquivo.VerificarCaminho(true));
    EXPECT_TRUE(arquivo.VerificarCaminho(false));
    // A second AbrirLeitura on an open file fails without closing it.
    EXPECT_FALSE(arquivo.AbrirLeitura());
    EXPECT_TRUE(arquivo.Aberto());
    // Reading again replaces the lines: still two, not four.
    ASSERT_TRUE(arquivo.LerLinhas());
    EXPECT_EQ(arquivo.Linhas, QStringList({QStringLiteral("10"), QStringLiteral("20")}));
}

TEST_F(ArquivoLeitura, SemArquivoOuSemPastaNaoAbre)
{
    QDir().mkpath(Caminho("pasta"));
    // Empty, blank, missing file, missing folder and a folder itself; none opens and none leaves
    // lines.
    const QString caminhos[] = {QString(), QStringLiteral("   "), Caminho("falta.txt"), Caminho("sem/pasta.txt"),
                                Caminho("pasta")};
    for (const QString &caminho : caminhos) {
        SCOPED_TRACE(caminho.toStdString());
        TArquivoTeste arquivo;
        arquivo.NomeArquivo = caminho;
        EXPECT_FALSE(arquivo.AbrirLeitura());
        EXPECT_FALSE(arquivo.Aberto());
        EXPECT_TRUE(arquivo.Linhas.isEmpty());
    }
}

TEST_F(ArquivoLeitura, LerSemAberturaParaLeituraLevanta)
{
    Gravar(Caminho("a.txt"), "10\r\n");
    TArquivoTeste arquivo;
    arquivo.NomeArquivo = Caminho("a.txt");
    // Never opened.
    EXPECT_EQ(Levantado(arquivo), QStringLiteral("Arquivo não aberto para Leitura."));

    ASSERT_TRUE(arquivo.AbrirGravacao());
    // Open for writing gives a different message than not open.
    EXPECT_EQ(Levantado(arquivo),
              QStringLiteral("Execução não permitida pois o Arquivo não está aberto para Leitura."));

    arquivo.Fechar();
    ASSERT_TRUE(arquivo.AbrirLeitura());
    // Opened for reading and closed again falls back to the first message.
    arquivo.Fechar();
    EXPECT_FALSE(arquivo.Aberto());
    EXPECT_EQ(Levantado(arquivo), QStringLiteral("Arquivo não aberto para Leitura."));
}

TEST_F(ArquivoLeitura, ApagarFechaEApaga)
{
    Gravar(Caminho("a.txt"), "10\r\n");
    TArquivoTeste arquivo;
    arquivo.NomeArquivo = Caminho("a.txt");
    ASSERT_TRUE(arquivo.AbrirLeitura());
    // ApagarArquivo closes the open file before deleting it.
    EXPECT_TRUE(arquivo.ApagarArquivo());
    EXPECT_FALSE(arquivo.Aberto());
    EXPECT_FALSE(QFile::exists(Caminho("a.txt")));
    // Deleting a file already gone still reports success.
    EXPECT_TRUE(arquivo.ApagarArquivo());
}

// ------------------------------------------------------------------------------ findings

class ArquivoInconsistencias : public TBaseTeste
{
protected:
    // A message code removed from SFGTBT13 in SetUp, so registering it takes the missing-message
    // path.
    static constexpr int MensagemDesconhecida = 9876;

    void SetUp() override
    {
        TBaseTeste::SetUp();
        Executar(
            QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = %1").arg(MensagemDesconhecida));
    }

    // Every field filled, with accents and an apostrophe in Conteudo, so each one can be seen
    // stored and read back unchanged.
    static TCamposInconsistencia Campos()
    {
        TCamposInconsistencia c;
        c.Conteudo = QStringLiteral("CONTEÚDO D'ÁGUA");
        c.Registro = QStringLiteral("10");
        c.TipoInscricaoResponsavel = QStringLiteral("1");
        c.InscricaoResponsavel = QStringLiteral("12345678000195");
        c.RazaoSocialResponsavel = QStringLiteral("CONTABIL");
        c.TipoInscricaoEmpresa = QStringLiteral("1");
        c.InscricaoEmpresa = QStringLiteral("11222333000181");
        c.RazaoSocial = QStringLiteral("ALFA LTDA");
        c.PIS = QStringLiteral("12011111119");
        c.Admissao = QStringLiteral("01022021");
        c.Categoria = QStringLiteral("01");
        c.NomeEmpregado = QStringLiteral("ANA SOUZA");
        return c;
    }
};

TEST_F(ArquivoInconsistencias, GuardaALinhaSobOTipoDoArquivo)
{
    TArquivoTeste arquivo;
    // The arguments are the fields, the message code and the line; Mensagem keeps the code as four
    // digits, 9 giving "0009".
    arquivo.RegistrarInconsistencia(Campos(), 9, 7);
    EXPECT_EQ(arquivo.Mensagem, QStringLiteral("0009"));
    arquivo.RegistrarInconsistencia(TCamposInconsistencia(), 151, 0);
    EXPECT_EQ(arquivo.Mensagem, QStringLiteral("0151"));

    const TResultadoPtr r = Banco().OpenQuery(QStringLiteral(
        "SELECT NU_ARQUIVO, NU_MENSAGEM, NU_LINHA_ERRO, CO_REGISTRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, "
        "NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, "
        "NO_RAZAO_SOCIAL, CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, "
        "NO_EMPREGADO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO ORDER BY NU_INCONSISTENCIA"));
    ASSERT_EQ(r->Quantidade(), 2);
    const auto campo = [&r](const char *nome) { return r->Campo(QLatin1String(nome)).AsString().trimmed(); };
    EXPECT_EQ(campo("NU_ARQUIVO"), QStringLiteral("2"));
    EXPECT_EQ(campo("NU_MENSAGEM"), QStringLiteral("9"));
    EXPECT_EQ(campo("NU_LINHA_ERRO"), QStringLiteral("7"));
    EXPECT_EQ(campo("CO_REGISTRO"), QStringLiteral("10"));
    EXPECT_EQ(campo("DE_CONTEUDO_CAMPO"), QStringLiteral("CONTEÚDO D'ÁGUA"));
    EXPECT_EQ(campo("NU_TIPO_INSCRICAO_RSPNL_INCNA"), QStringLiteral("1"));
    EXPECT_EQ(campo("NU_INSCRICAO_RSPNL_INCNA"), QStringLiteral("12345678000195"));
    EXPECT_EQ(campo("NO_RAZAO_SOCIAL_RSPNL_INCNA"), QStringLiteral("CONTABIL"));
    EXPECT_EQ(campo("NU_TIPO_INSCRICAO_EMPRESA"), QStringLiteral("1"));
    EXPECT_EQ(campo("NU_INSCRICAO_EMPRESA"), QStringLiteral("11222333000181"));
    EXPECT_EQ(campo("NO_RAZAO_SOCIAL"), QStringLiteral("ALFA LTDA"));
    EXPECT_EQ(campo("CO_PIS_INCONSISTENCIA"), QStringLiteral("12011111119"));
    // "01022021" is stored as a date and read back as 01/02/2021.
    EXPECT_EQ(campo("DT_ADMISSAO_INCONSISTENCIA"), QStringLiteral("01/02/2021"));
    EXPECT_EQ(campo("CO_CATEGORIA_INCONSISTENCIA"), QStringLiteral("01"));
    EXPECT_EQ(campo("NO_EMPREGADO"), QStringLiteral("ANA SOUZA"));
    // The second finding starts from blank fields, not from the first one's.
    r->Proximo();
    EXPECT_EQ(campo("NU_MENSAGEM"), QStringLiteral("151"));
    EXPECT_TRUE(r->Campo(QStringLiteral("NU_LINHA_ERRO")).IsNull());
    EXPECT_TRUE(r->Campo(QStringLiteral("NO_EMPREGADO")).IsNull());
    EXPECT_TRUE(r->Campo(QStringLiteral("DT_ADMISSAO_INCONSISTENCIA")).IsNull());
}

TEST_F(ArquivoInconsistencias, MensagemInexistenteInterrompeCom0396)
{
    TArquivoTeste arquivo;
    // Mensagem is set to "0396" and no row is inserted.
    EXPECT_THROW(arquivo.RegistrarInconsistencia(Campos(), MensagemDesconhecida, 3), EErro);
    EXPECT_EQ(arquivo.Mensagem, QStringLiteral("0396"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")), 0);
}

TEST_F(ArquivoInconsistencias, RecusaDoBancoInterrompeCom0144)
{
    TArquivoTeste arquivo;
    arquivo.TipoArquivo = 99999; // beyond the column
    // The database refuses the insert: EBancoDados, Mensagem "0144", no row.
    EXPECT_THROW(arquivo.RegistrarInconsistencia(Campos(), 9, 3), EBancoDados);
    EXPECT_EQ(arquivo.Mensagem, QStringLiteral("0144"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")), 0);
}

TEST_F(ArquivoInconsistencias, UsaOObjetoDeComandosDoArquivo)
{
    // TBancoGravador wraps the test's database and keeps every command it runs; pointed to by
    // BancoInconsistencias, it sees the clear and then the insert, and the row still lands.
    TBancoGravador gravador(Banco());
    TArquivoTeste arquivo;
    arquivo.BancoInconsistencias = &gravador;
    ASSERT_TRUE(arquivo.LimparInconsistencias());
    arquivo.RegistrarInconsistencia(Campos(), 9, 1);
    ASSERT_EQ(gravador.Comandos.size(), 2);
    EXPECT_TRUE(gravador.Comandos.at(0).startsWith(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")));
    EXPECT_TRUE(gravador.Comandos.at(1).startsWith(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO")));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")), 1);
}

TEST_F(ArquivoInconsistencias, LimparApagaSoOTipoDoArquivo)
{
    TArquivoTeste saldos;
    TArquivoTeste folha;
    // A second reader of the folha type, stored as NU_ARQUIVO 1.
    folha.TipoArquivo = TInconsistencia::ArquivoFolha;
    saldos.RegistrarInconsistencia(Campos(), 9, 1);
    saldos.RegistrarInconsistencia(Campos(), 9, 2);
    folha.RegistrarInconsistencia(Campos(), 9, 1);

    // Clearing the saldos reader removes both of its rows and leaves the folha row.
    ASSERT_TRUE(saldos.LimparInconsistencias());
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 2")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1")), 1);
}

} // namespace
