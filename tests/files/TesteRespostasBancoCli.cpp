// The bank's answers to a guide file this program sealed, as tools/gerar_retorno_banco.py makes
// them: a collection closed with torvcli, then each answer generated from the sealed file.
#include "../calc/TesteMovimentoApoio.h"
#include "ApoioCli.h"

#include "unSistema.h"
#include "unTexto1252.h"

#include <QDir>
#include <QFile>

using namespace ApoioMovimento;

namespace
{

class RespostasBancoCli : public TTesteMovimento
{
protected:
    // The UPDATE has no WHERE, so every employer row gets this address and contact. The base is
    // then closed so that "movimento fechar" can open it. That command writes the sealed file that
    // every test here starts from.
    void SetUp() override
    {
        TTesteMovimento::SetUp();
        SoOPrimeiroParticipa();
        Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET SG_UF = 'SP', DE_LOGRADOURO = 'RUA DAS FLORES 100', "
                                "NO_BAIRRO = 'CENTRO', NU_CEP = 1310100, NO_LOCALIDADE = 'SAO PAULO', NU_DDD = 11, "
                                "NU_TELEFONE = 33334444, NO_CONTATO = 'MARIA SOUZA', "
                                "CO_ENDERECO_VIRTUAL_CONTATO = 'contato@exemplo.com.br'"));
        Sistema::FecharBaseDados();
        QDir().mkpath(Pasta() + QStringLiteral("/saida"));
        const TSaidaTorvcli e =
            Rodar({QStringLiteral("movimento"), QStringLiteral("fechar"), QStringLiteral("--saida"), Selado()});
        ASSERT_EQ(e.codigo, 0) << e.erro.toStdString() << e.saida.toStdString();
    }
    void TearDown() override
    {
        Sistema::FecharBaseDados();
        TTesteMovimento::TearDown();
    }

    TSaidaTorvcli Rodar(const QStringList &argumentos) const { return RodarTorvcli(Pasta(), argumentos); }
    QString Selado() const { return Pasta() + QStringLiteral("/saida/GuiaTORV.KDF"); }
    QString Saida(const QString &nome) const { return Pasta() + QStringLiteral("/saida/") + nome; }

    // Runs the generator on the sealed file; the answer's lines.
    QStringList Gerar(const QString &resposta, const QString &nome, const QStringList &opcoes = {}) const
    {
        // Runs the script with the answer kind, the sealed file, --saida and any extra options,
        // waiting up to 60 seconds. If no file was written, the result is an empty list, so the
        // caller's size assertion fails instead of reading a missing file.
        QProcess processo;
        processo.start(QStringLiteral("python3"),
                       QStringList{QStringLiteral(TORV_SOURCE_DIR "/tools/gerar_retorno_banco.py"), resposta, Selado(),
                                   QStringLiteral("--saida"), Saida(nome)} +
                           opcoes);
        EXPECT_TRUE(processo.waitForFinished(60000));
        EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
        QFile arquivo(Saida(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        // The answer is decoded with Texto1252 before being split into lines.
        return Texto1252::DividirLinhas(Texto1252::Decodificar(arquivo.readAll()));
    }
};

TEST_F(RespostasBancoCli, GuiasProcessadasPassamNoValidadorComoRespostaDoBanco)
{
    // The answer is generated twice, with and without --sem-digitos, and both must pass the
    // validator.
    for (const QStringList &opcoes : {QStringList{}, QStringList{QStringLiteral("--sem-digitos")}}) {
        const QStringList linhas =
            Gerar(QStringLiteral("processadas"), QStringLiteral("PROCESSADO.KDF"),
                  opcoes + QStringList{QStringLiteral("--quitacao"), QStringLiteral("15072024"),
                                       QStringLiteral("--processamento"), QStringLiteral("17072024")});
        ASSERT_EQ(linhas.size(), 6) << "header, employer, worker, amounts, employer trailer, file trailer";
        const QString empresa = linhas[1];
        // Each line of the answer is 500 characters wide.
        ASSERT_EQ(empresa.size(), 500);
        // The last 16 characters are the --quitacao and --processamento dates passed to the
        // generator.
        EXPECT_EQ(empresa.mid(260, 24), QStringLiteral("999012341507202417072024"));
        // Positions 284–287 are blank only when --sem-digitos was given.
        EXPECT_EQ(empresa.mid(284, 4).trimmed().isEmpty(), !opcoes.isEmpty());
        const TSaidaTorvcli e =
            Rodar({QStringLiteral("guia"), QStringLiteral("validar"), Saida(QStringLiteral("PROCESSADO.KDF")),
                   QStringLiteral("--tipo"), QStringLiteral("5")});
        EXPECT_EQ(e.codigo, 0) << e.erro.toStdString() << e.saida.toStdString();
    }
}

TEST_F(RespostasBancoCli, GuiasProcessadasCarregadasDeixamOVinculoProcessado)
{
    Gerar(QStringLiteral("processadas"), QStringLiteral("PROCESSADO.KDF"),
          {QStringLiteral("--quitacao"), QStringLiteral("15072024"), QStringLiteral("--processamento"),
           QStringLiteral("17072024")});
    // Loading the same answer twice leaves the counts at one, so a second load does not add totals
    // or individual guides.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const TSaidaTorvcli e =
            Rodar({QStringLiteral("retorno"), QStringLiteral("carregar"), Saida(QStringLiteral("PROCESSADO.KDF"))});
        ASSERT_EQ(e.codigo, 0) << e.erro.toStdString() << e.saida.toStdString();
        EXPECT_TRUE(e.saida.contains(QStringLiteral("vínculos processados: 1"))) << e.saida.toStdString();
        ASSERT_TRUE(Sistema::AbrirBaseDados());
        EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Processado);
        // The 999 bank and the date 2024-07-17 (from --processamento 17072024) identify the
        // totalling guide that was written.
        EXPECT_EQ(Valor(QStringLiteral("COUNT(*)"), QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA WHERE NU_BANCO = 999 "
                                                                   "AND DT_PROCESSAMENTO = '2024-07-17'")),
                  QStringLiteral("1"));
        EXPECT_EQ(Valor(QStringLiteral("COUNT(*)"), QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")), QStringLiteral("1"));
        Sistema::FecharBaseDados();
    }
    // The tree shows the bond processed.
    const TSaidaTorvcli arvore = Rodar({QStringLiteral("arvore")});
    ASSERT_EQ(arvore.codigo, 0);
    const QStringList linhas = arvore.saida.split(QLatin1Char('\n'));
    // The tree line that carries the worker's number must say the bond is processed.
    const auto vinculo =
        std::find_if(linhas.begin(), linhas.end(), [](const QString &l) { return l.contains(QString::number(PisA)); });
    ASSERT_NE(vinculo, linhas.end()) << arvore.saida.toStdString();
    EXPECT_TRUE(vinculo->contains(QStringLiteral("processado"))) << vinculo->toStdString();
}

TEST_F(RespostasBancoCli, ReenvioRejeitadoTemUmDetalhePorMotivo)
{
    // Two --motivo values ask for two reasons, and --hoje sets the header date checked at
    // positions 1–8.
    const QStringList linhas = Gerar(QStringLiteral("rejeitado"), QStringLiteral("REJEITADO.KDF"),
                                     {QStringLiteral("--motivo"), QStringLiteral("01"), QStringLiteral("--motivo"),
                                      QStringLiteral("10"), QStringLiteral("--hoje"), QStringLiteral("20072024")});
    // Header, two detail lines and the trailer. The trailer's 00000002 counts the details.
    ASSERT_EQ(linhas.size(), 4);
    for (const QString &linha : linhas)
        EXPECT_EQ(linha.size(), 500);
    // Blank from position 91 on: what tells a rejected resend from processed guides.
    EXPECT_TRUE(linhas[0].mid(90).trimmed().isEmpty());
    EXPECT_EQ(linhas[0].mid(1, 8), QStringLiteral("20072024"));
    // The employer's CNPJ, zero-padded to 14, sits at positions 2–15, and a date follows at 16–23.
    EXPECT_EQ(linhas[1].mid(2, 14), QStringLiteral("%1").arg(Cnpj, 14, 10, QLatin1Char('0')));
    EXPECT_EQ(linhas[1].mid(16, 8), QStringLiteral("15072024"));
    EXPECT_TRUE(linhas[1].mid(24, 44).startsWith(QStringLiteral("858")));
    // The second detail carries reason 10 at positions 90–91.
    EXPECT_EQ(linhas[2].mid(90, 2), QStringLiteral("10"));
    EXPECT_EQ(linhas[3].left(9), QStringLiteral("900000002"));

    // Loading it records each reason with its code and refuses the file.
    const TSaidaTorvcli e =
        Rodar({QStringLiteral("retorno"), QStringLiteral("carregar"), Saida(QStringLiteral("REJEITADO.KDF"))});
    // Rejection exits with 1. Each reason is printed in its own tab-delimited code, and the
    // worker's movement stays closed.
    EXPECT_EQ(e.codigo, 1) << e.saida.toStdString();
    EXPECT_TRUE(e.erro.contains(QStringLiteral("2 guia(s) rejeitada(s)"))) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("\t0456\t"))) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("\t0296\t"))) << e.saida.toStdString();
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
}

TEST_F(RespostasBancoCli, ChavesTrazemOVinculoDaGuia)
{
    // The keys answer takes no extra options.
    const QStringList linhas = Gerar(QStringLiteral("chaves"), QStringLiteral("CHAVES.KD"));
    ASSERT_EQ(linhas.size(), 3) << "responsible party, employer guide, worker";
    for (int i = 0; i < linhas.size(); ++i) {
        EXPECT_EQ(linhas[i].size(), 500);
        // The last five characters are the 1-based line sequence; for example, the third line ends
        // 00003.
        EXPECT_EQ(linhas[i].right(5), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')));
    }
    const QString trabalhador = linhas[2];
    // The worker line starts with 40, then has the padded CNPJ at 18–31 and the padded worker
    // number at 32–42.
    EXPECT_EQ(trabalhador.left(2), QStringLiteral("40"));
    EXPECT_EQ(trabalhador.mid(18, 14), QStringLiteral("%1").arg(Cnpj, 14, 10, QLatin1Char('0')));
    EXPECT_EQ(trabalhador.mid(32, 11), QStringLiteral("%1").arg(PisA, 11, 10, QLatin1Char('0')));
    // The 23-character key at positions 118–140 must not be blank; it is compared with the stored
    // key after loading.
    const QString chave = trabalhador.mid(118, 23);
    EXPECT_FALSE(chave.trimmed().isEmpty());

    // The loader takes the answer as it stands, and the worker's key is kept.
    const TSaidaTorvcli e =
        Rodar({QStringLiteral("chaves"), QStringLiteral("carregar"), Saida(QStringLiteral("CHAVES.KD"))});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString() << e.saida.toStdString();
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    EXPECT_EQ(Valor(QStringLiteral("CO_HOMOLOGACAO_NOLVA"), QStringLiteral("SFGTBG21_EMPREGADO_HMLGO")), chave);
}

// The guide file sealed again from its registered lines, as the generated-files window saves it:
// what a closing that died after its commit, before the file took its name, is mended with.
TEST_F(RespostasBancoCli, ArquivoGravadoDeNovoDasLinhasRegistradas)
{
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    // Reads the identifier of the single file row that the closing registered.
    const QString identificador = Valor(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO"), QStringLiteral("SFGTBG13_ARQUIVO"));
    Sistema::FecharBaseDados();
    TSaidaTorvcli e = Rodar({QStringLiteral("arquivos"), QStringLiteral("salvar"), QStringLiteral("--arquivo"),
                             identificador, QStringLiteral("--saida"), Saida(QStringLiteral("Regravado.KDF"))});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString() << e.saida.toStdString();
    // Extracts GuiaTORV.KD from an envelope into its own folder, so the two extractions do not
    // overwrite each other. It returns empty bytes when nothing was extracted.
    const auto componente = [&](const QString &envelope, const QString &pasta) {
        QDir().mkpath(Saida(pasta));
        const TSaidaTorvcli aberto = Rodar({QStringLiteral("envelope"), QStringLiteral("abrir"), envelope,
                                            QStringLiteral("GuiaTORV.KD"), Saida(pasta)});
        EXPECT_EQ(aberto.codigo, 0) << aberto.erro.toStdString();
        QFile arquivo(Saida(pasta) + QStringLiteral("/GuiaTORV.KD"));
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    };
    const QByteArray original = componente(Selado(), QStringLiteral("original"));
    EXPECT_FALSE(original.isEmpty());
    // The rewritten component must match the original byte for byte.
    EXPECT_EQ(componente(Saida(QStringLiteral("Regravado.KDF")), QStringLiteral("regravado")), original);
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    // Saving again also moves the registered file name to the new path.
    EXPECT_EQ(Valor(QStringLiteral("NM_ARQUIVO"), QStringLiteral("SFGTBG13_ARQUIVO")),
              Saida(QStringLiteral("Regravado.KDF")))
        << "the registry knows the new name";
    Sistema::FecharBaseDados();

    // An unknown 30-digit identifier exits with 1 and AE0306. A missing --saida, or an identifier
    // that is too short, exits with 2 and the usage text.
    const struct {
        QStringList argumentos;
        int codigo;
        const char *erro;
    } recusas[] = {
        {{QStringLiteral("--arquivo"), QString(30, QLatin1Char('9')), QStringLiteral("--saida"),
          Saida(QStringLiteral("x.KDF"))},
         1,
         "AE0306"},
        {{QStringLiteral("--arquivo"), identificador}, 2, "Uso:"},
        {{QStringLiteral("--arquivo"), QStringLiteral("123"), QStringLiteral("--saida"),
          Saida(QStringLiteral("x.KDF"))},
         2,
         "Uso:"},
    };
    for (const auto &recusa : recusas) {
        SCOPED_TRACE(recusa.argumentos.join(QLatin1Char(' ')).toStdString());
        e = Rodar(QStringList{QStringLiteral("arquivos"), QStringLiteral("salvar")} + recusa.argumentos);
        EXPECT_EQ(e.codigo, recusa.codigo);
        EXPECT_TRUE(e.erro.contains(QLatin1String(recusa.erro))) << e.erro.toStdString();
        // No refusal may leave the output file behind.
        EXPECT_FALSE(QFile::exists(Saida(QStringLiteral("x.KDF"))));
    }
}

} // namespace
