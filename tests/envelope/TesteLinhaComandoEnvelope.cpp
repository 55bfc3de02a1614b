/*
 * Runs the torvcli envelope subcommands as a separate process against the work folder and checks
 * each run's exit code, standard output and standard error against a table of cases. A good
 * envelope is sealed first, and a copy of it is tampered with in its seal so that verifying the
 * copy must fail. The cases run in table order and some depend on earlier ones: "verificar o
 * criado" reads the envelope the "criar" case writes, and the final checks read what "abrir"
 * extracted. A last run uses a lone copy of the program in a prepared folder that lacks the
 * sealing library.
 */
#include "ApoioCli.h"
#include "ApoioEnvelope.h"

#include "unEnvelope.h"
#include "unSistema.h"

namespace
{

class LinhaComandoEnvelope : public TTesteEnvelope
{
};

// torvcli envelope verificar says whether the seal holds (exit 0) or not (exit 1, with the message
// code); abrir takes one component out; criar seals copies of the given files.
TEST_F(LinhaComandoEnvelope, VerificarAbrirCriar)
{
    // The guide's byte count is also expected in the listing that "verificar" prints, as
    // "GuiaTORV.KD\t<size> bytes".
    const QByteArray guia("1REG 01\r\n2FIM\r\n");
    Gravar(NoTrabalho(QStringLiteral("GuiaTORV.KD")), guia);
    // Sealed with one pair, nra=123, which "verificar" lists as a numbered field and "abrir --nra
    // 123" must match.
    ASSERT_TRUE(CriarEnvelope(Trabalho(), QStringLiteral("bom.KDF"), {{QStringLiteral("nra"), QStringLiteral("123")}},
                              {QStringLiteral("GuiaTORV.KD")}));
    // The tampered envelope is a copy, so the good envelope used by most cases keeps its original
    // seal.
    ASSERT_TRUE(QFile::copy(NoTrabalho(QStringLiteral("bom.KDF")), NoTrabalho(QStringLiteral("adulterado.KDF"))));
    // Only the text of the seal inside the zip is edited, replacing the nra pair, so the copy
    // still opens but its seal no longer agrees.
    Reescrever(NoTrabalho(QStringLiteral("adulterado.KDF")),
               [](zip_t *zip) { TrocarNoSelo(zip, "nra\t123", "nra\t124"); });
    Gravar(NoTrabalho(QStringLiteral("proprio.txt")), "do usuário\n");

    // A program folder like this one, but without the sealing library.
    QTemporaryDir semBiblioteca;
    PrepararPasta(semBiblioteca.path());
    Sistema::FecharBaseDados(); // each command opens the database itself

    // One row per command run: arguments after "envelope", the expected exit code, texts that
    // standard output must all contain, and a text standard error must contain.
    struct TCaso {
        const char *nome;
        QStringList argumentos;
        int saida;
        QStringList saidaContem;
        QString erroContem;
    };
    const QString bom = NoTrabalho(QStringLiteral("bom.KDF"));
    const QString destino = NoTrabalho(QStringLiteral("extraidos"));
    const QVector<TCaso> casos = {
        {"verificar um envelope bom",
         {QStringLiteral("verificar"), bom},
         0,
         {QStringLiteral("GuiaTORV.KD\t%1 bytes").arg(guia.size()),
          QStringLiteral("1\tZEVStamp.bussinessinfo.field.nra\t123"), QStringLiteral("Selo: confere")},
         QString()},
        {"verificar um envelope adulterado",
         {QStringLiteral("verificar"), NoTrabalho(QStringLiteral("adulterado.KDF"))},
         1,
         {QStringLiteral("Selo: não confere")},
         QStringLiteral("1117\t")},
        {"verificar um arquivo que não existe",
         {QStringLiteral("verificar"), NoTrabalho(QStringLiteral("naoexiste.KDF"))},
         1,
         {},
         QStringLiteral("1117\t")},
        {"verificar sem arquivo", {QStringLiteral("verificar")}, 2, {}, QStringLiteral("Uso:")},
        {"abrir com o nra certo",
         {QStringLiteral("abrir"), bom, QStringLiteral("GuiaTORV.KD"), destino, QStringLiteral("--nra"),
          QStringLiteral("123")},
         0,
         {QStringLiteral("Componente extraído")},
         QString()},
        {"abrir com outro nra",
         {QStringLiteral("abrir"), bom, QStringLiteral("GuiaTORV.KD"), destino, QStringLiteral("--nra"),
          QStringLiteral("999")},
         1,
         {},
         QStringLiteral("0488\t")},
        {"criar",
         {QStringLiteral("criar"), NoTrabalho(QStringLiteral("novo.KDF")), NoTrabalho(QStringLiteral("proprio.txt")),
          QStringLiteral("--par"), QStringLiteral("nra=77")},
         0,
         {QStringLiteral("Envelope criado")},
         QString()},
        {"verificar o criado",
         {QStringLiteral("verificar"), NoTrabalho(QStringLiteral("novo.KDF"))},
         0,
         {QStringLiteral("proprio.txt"), QStringLiteral("1\tZEVStamp.bussinessinfo.field.nra\t77")},
         QString()},
        {"criar sem componente",
         {QStringLiteral("criar"), NoTrabalho(QStringLiteral("x.KDF"))},
         2,
         {},
         QStringLiteral("Uso:")},
    };
    // "envelope" is put in front of each case's arguments; programa defaults to the built torvcli
    // given by the TORVCLI macro, and the last run passes the lone copy instead.
    const auto rodar = [](const QString &pasta, const TCaso &caso, const QString &programa = QStringLiteral(TORVCLI)) {
        SCOPED_TRACE(caso.nome);
        const TSaidaTorvcli execucao =
            RodarTorvcli(pasta, QStringList{QStringLiteral("envelope")} + caso.argumentos, programa);
        // An ASSERT here returns only from the lambda, so a run that did not finish skips that
        // case's checks and the loop goes on to the next case.
        ASSERT_TRUE(execucao.terminou);
        const QString &saida = execucao.saida;
        const QString &erro = execucao.erro;
        // Standard error is printed on a mismatch because it holds the message code of a refusal.
        EXPECT_EQ(execucao.codigo, caso.saida) << erro.toStdString();
        for (const QString &texto : caso.saidaContem)
            EXPECT_TRUE(saida.contains(texto)) << texto.toStdString() << "\n" << saida.toStdString();
        EXPECT_TRUE(erro.contains(caso.erroContem)) << erro.toStdString();
    };
    for (const TCaso &caso : casos)
        rodar(Pasta(), caso);
    // Without the library beside the program nor in its folder: a copy of torvcli on its own.
    const QString sozinho = QDir(semBiblioteca.path()).filePath(QStringLiteral("torvcli"));
    // The copy goes into the fresh temporary folder; QFile::copy does not overwrite, so the target
    // must not exist yet.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TORVCLI), sozinho));
    // Owner read, write and execute are set so the copy can be started as a program.
    QFile::setPermissions(sozinho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    rodar(semBiblioteca.path(),
          {"verificar sem a biblioteca", {QStringLiteral("verificar"), bom}, 1, {}, QStringLiteral("1147\t")}, sozinho);
    // The "abrir" case extracted the guide into destino; its bytes must equal what was sealed.
    EXPECT_EQ(Ler(QDir(destino).filePath(QStringLiteral("GuiaTORV.KD"))), guia);
    // The user's file was sealed from a copy.
    EXPECT_EQ(Ler(NoTrabalho(QStringLiteral("proprio.txt"))), QByteArray("do usuário\n"));
}

} // namespace
