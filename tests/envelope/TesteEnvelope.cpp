/*
 * Drives the envelope layer end to end through CriarEnvelope, AbrirEnvelope and TEnvelopadorZEV,
 * using the sealing library that the fixture copies into the program folder. Most tests seal a
 * Windows-1252 text and 70000 binary bytes with fixed business pairs. The tests check the round
 * trip, the installation key and its file modes, refusal of tampered, hostile or non-envelope
 * files, refusal of a different nra, the codes left by a missing library or by a failing sealing
 * step, and the independence and options of two handles. Tampered archives are made either by
 * changing raw bytes or by rewriting through libzip, and each case starts again from the same
 * sealed bytes.
 */
#include "ApoioEnvelope.h"

#include "unEnvelopadorZEV.h"
#include "unEnvelope.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace
{

const QString Guia = QStringLiteral("GuiaTORV.KD");
const QString Empresas = QStringLiteral("Empresas.txt");
const QString NomeEnvelope = QStringLiteral("GuiaTORV.KDF");
// The nra sealed through Pares and expected again when opening.
const QString Nra = QStringLiteral("20240701123456");

// The permission bits of a file or folder; 07777 + 1 when it does not exist.
unsigned Permissoes(const QString &caminho)
{
    struct stat info {
    };
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file type,
    // so a folder can compare equal to 0700.
    return ::stat(QFile::encodeName(caminho).constData(), &info) == 0 ? info.st_mode & 07777 : 010000u;
}

// The business pairs in sealing order. The accented name with an ampersand and a tab, and the
// empty qtdempresas value, test that text comes back unchanged. Each pair is read back at
// PrimeiroIndicePar plus its position.
const TParesEnvelope Pares = {
    {QStringLiteral("tparquivo"), QStringLiteral("3")},
    {QStringLiteral("tpresponsavel"), QStringLiteral("1")},
    {QStringLiteral("inscresponsavel"), QStringLiteral("11222333000181")},
    {QStringLiteral("nomeresponsavel"), QStringLiteral("ESCRITÓRIO AÇÃO & CIA\tLTDA")},
    {QStringLiteral("datarecolhimento"), QStringLiteral("01/07/2024")},
    {QStringLiteral("nra"), Nra},
    {QStringLiteral("versaotorv"), QStringLiteral("1.0")},
    {QStringLiteral("qtdempresas"), QString()},
};

class Envelope : public TTesteEnvelope
{
protected:
    // Windows-1252 text with CR LF, and bytes of every value.
    const QByteArray conteudoGuia = QByteArray("1REG\xC7\xC3O 01\r\n2FIM\r\n");
    // 70000 bytes of Binario's pattern, which covers every byte value.
    const QByteArray conteudoEmpresas = Binario(70000);

    void GravarComponentes() const
    {
        Gravar(NoTrabalho(Guia), conteudoGuia);
        Gravar(NoTrabalho(Empresas), conteudoEmpresas);
    }

    // The two components sealed into the working folder's envelope.
    void Selar() const
    {
        // Writes the components afresh each time, since sealing deletes them.
        GravarComponentes();
        ASSERT_TRUE(CriarEnvelope(Trabalho(), NomeEnvelope, Pares, {Guia, Empresas}))
            << UltimoCodigoEnvelope().toStdString() << ' ' << UltimoMotivoEnvelope().toStdString();
        EXPECT_EQ(UltimoCodigoEnvelope(), QString());
    }

    void ComponentesApagados() const
    {
        EXPECT_FALSE(QFile::exists(NoTrabalho(Guia)));
        EXPECT_FALSE(QFile::exists(NoTrabalho(Empresas)));
    }
};

// Sealing deletes the components; the seal carries the level, the content name (the last file
// put in) and each pair at the index after the previous one; each component comes out as it went in.
TEST_F(Envelope, IdaEVolta)
{
    Selar();
    ComponentesApagados();
    ASSERT_TRUE(QFileInfo(NoTrabalho(NomeEnvelope)).isFile());

    // Reads the seal independently of CriarEnvelope: starts the library on the working folder,
    // makes a handle, then loads the seal from the envelope file.
    TEnvelopadorZEV envelopador;
    envelopador.PastaTrabalho = Trabalho();
    ASSERT_TRUE(envelopador.Iniciar()) << envelopador.Motivo().toStdString();
    ASSERT_TRUE(envelopador.CriarHandle());
    TSeloZEV &selo = envelopador.Selo();
    selo.Caminho = NoTrabalho(NomeEnvelope);
    ASSERT_TRUE(selo.CarregarDados()) << selo.Motivo().toStdString();
    QString valor;
    EXPECT_TRUE(selo.LerCampo(QLatin1String(PropriedadeNivelRequerido), 0, valor));
    EXPECT_EQ(valor, QStringLiteral("2"));
    // The content name is Empresas because it is the last entry in the component list given to
    // CriarEnvelope.
    EXPECT_TRUE(selo.LerCampo(QLatin1String(PropriedadeArquivoConteudo), 0, valor));
    EXPECT_EQ(valor, Empresas);
    for (int i = 0; i < Pares.size(); ++i) {
        const QString nome = QLatin1String(PrefixoCampoNegocio) + Pares[i].first;
        SCOPED_TRACE(nome.toStdString());
        // With 8 pairs, tparquivo sits at PrimeiroIndicePar and qtdempresas at PrimeiroIndicePar +
        // 7; the index after each pair holds nothing under that name, and the failed read sets
        // 1146.
        EXPECT_TRUE(selo.LerCampo(nome, PrimeiroIndicePar + i, valor)) << selo.Motivo().toStdString();
        EXPECT_EQ(valor, Pares[i].second);
        EXPECT_FALSE(selo.LerCampo(nome, PrimeiroIndicePar + i + 1, valor));
        EXPECT_EQ(selo.Resultado(), QStringLiteral("1146"));
    }

    for (const auto &[nome, conteudo] : {std::pair{Guia, conteudoGuia}, {Empresas, conteudoEmpresas}}) {
        SCOPED_TRACE(nome.toStdString());
        // Each component is extracted alone and then deleted, so every comparison sees only bytes
        // that this extraction wrote.
        ASSERT_TRUE(AbrirEnvelope(Trabalho(), NomeEnvelope, Nra, nome)) << UltimoMotivoEnvelope().toStdString();
        EXPECT_EQ(UltimoCodigoEnvelope(), QString());
        EXPECT_EQ(Ler(NoTrabalho(nome)), conteudo);
        QFile::remove(NoTrabalho(nome));
    }
    // No identifier expected: no check of it.
    EXPECT_TRUE(AbrirEnvelope(Trabalho(), NomeEnvelope, QString(), Guia));
    EXPECT_EQ(Ler(NoTrabalho(Guia)), conteudoGuia);
}

// One key pair per installation, kept by its owner only, and only its public half travels.
TEST_F(Envelope, ChaveDaInstalacao)
{
    Selar();
    const QString primeiro = NoTrabalho(QStringLiteral("primeiro.KDF"));
    // Moves the first envelope aside so the second seal is made while the key from the first
    // already exists.
    ASSERT_TRUE(QFile::rename(NoTrabalho(NomeEnvelope), primeiro));
    Selar();
    EXPECT_EQ(Permissoes(Pasta() + QStringLiteral("/ZEVSelo")), 0700u);
    EXPECT_EQ(Permissoes(Pasta() + QStringLiteral("/ZEVSelo/chave-privada.pem")), 0600u);
    // Both envelopes must carry the same public key PEM, and the word PRIVATE must appear nowhere
    // in the archive.
    const QByteArray publica = Membro(primeiro, "ZEVSelo/chave.pem");
    EXPECT_TRUE(publica.startsWith("-----BEGIN PUBLIC KEY-----"));
    EXPECT_EQ(Membro(NoTrabalho(NomeEnvelope), "ZEVSelo/chave.pem"), publica);
    EXPECT_FALSE(Ler(NoTrabalho(NomeEnvelope)).contains("PRIVATE"));
}

// Created under the most permissive umask, the key file and its folder are still its owner's only:
// the modes are given when they are created, not left to the umask.
TEST_F(Envelope, ChaveCriadaSoDoDonoQualquerUmask)
{
    // Under umask 0, any mode requested with wide bits would reach the disk unchanged; the
    // previous mask is restored right after sealing.
    const mode_t anterior = ::umask(0);
    Selar();
    ::umask(anterior);
    EXPECT_EQ(Permissoes(Pasta() + QStringLiteral("/ZEVSelo")), 0700u);
    EXPECT_EQ(Permissoes(Pasta() + QStringLiteral("/ZEVSelo/chave-privada.pem")), 0600u);
    // No temporary copy of the key is left beside it.
    EXPECT_EQ(QDir(Pasta() + QStringLiteral("/ZEVSelo")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("chave-privada.pem")});
}

// A changed byte anywhere, a component missing, added or replaced, a property changed: the seal
// no longer holds, and opening the envelope takes nothing out.
TEST_F(Envelope, AdulteracaoDesfazOSelo)
{
    // Flips the low bit of the middle byte of a member's stored data, found by walking the local
    // headers; a size of zero fails the case instead of touching other bytes.
    const auto inverterByte = [](const char *membro) {
        return [membro](QByteArray &zip) {
            const auto [inicio, tamanho] = DadosDoMembro(zip, membro);
            ASSERT_GT(tamanho, 0) << membro;
            zip[inicio + tamanho / 2] = static_cast<char>(zip[inicio + tamanho / 2] ^ 0x01);
        };
    };
    // Writes the bytes to a temporary folder and lets libzip apply the change and write a
    // well-formed archive, then reads the result back into the same buffer.
    const auto porLibzip = [](std::function<void(zip_t *)> mudanca) {
        return [mudanca](QByteArray &zip) {
            QTemporaryDir pasta;
            const QString caminho = pasta.filePath(QStringLiteral("e.zip"));
            Gravar(caminho, zip);
            Reescrever(caminho, mudanca);
            zip = Ler(caminho);
        };
    };
    const auto trocarSelo = [](const QByteArray &de, const QByteArray &para) {
        return [de, para](zip_t *zip) { TrocarNoSelo(zip, de, para); };
    };
    struct TCaso {
        const char *nome;
        std::function<void(QByteArray &)> adulterar;
        int resultadoBiblioteca; // the library's own result, 0 when any failure will do
    };
    // Raw byte cases only need a non-zero library result. The libzip cases leave valid structure
    // and checksums, so the library must report 5. The seal member holds text such as an index, a
    // tab and a ZEVStamp name, or a name ending in .nra, a tab and the value, and trocarSelo
    // rewrites it in place.
    const QVector<TCaso> casos = {
        {"um byte de um componente", inverterByte("GuiaTORV.KD"), 0},
        {"um byte do selo", inverterByte("ZEVSelo/selo.txt"), 0},
        {"um byte da chave pública", inverterByte("ZEVSelo/chave.pem"), 0},
        {"um byte da assinatura",
         [](QByteArray &zip) {
             // The signature closes the file, so five bytes from the end lies inside it; a '0'
             // becomes '1' and any other byte becomes '0', so the byte always changes.
             const qsizetype i = zip.size() - 5;
             zip[i] = zip[i] == '0' ? '1' : '0';
         },
         5},
        {"um byte de cabeçalho (data do primeiro membro)", [](QByteArray &zip) { zip[10] = char(zip[10] ^ 0x01); }, 0},
        {"o arquivo truncado", [](QByteArray &zip) { zip.chop(10); }, 0},
        {"a assinatura retirada", [](QByteArray &zip) { zip.chop(144); }, 0},
        {"um componente trocado", porLibzip([](zip_t *zip) {
             // Replaces the guide's data with other valid content, and libzip writes a matching
             // CRC.
             ASSERT_EQ(zip_file_replace(zip, static_cast<zip_uint64_t>(zip_name_locate(zip, "GuiaTORV.KD", 0)),
                                        Fonte(zip, "1REG OUTRO\r\n"), 0),
                       0);
         }),
         5},
        {"o nra trocado", porLibzip(trocarSelo(".nra\t20240701123456", ".nra\t20240701999999")), 5},
        {"o índice de uma propriedade trocado", porLibzip(trocarSelo("6\tZEVStamp", "9\tZEVStamp")), 5},
        // Only the archive's own bytes change here, not a component or a property.
        {"um comentário num membro",
         porLibzip([](zip_t *zip) { ASSERT_EQ(zip_file_set_comment(zip, 0, "nota", 4, 0), 0); }), 5},
        {"um componente a menos", porLibzip([](zip_t *zip) {
             // Removes Empresas.txt so the archive holds one component fewer than was sealed.
             ASSERT_EQ(zip_delete(zip, static_cast<zip_uint64_t>(zip_name_locate(zip, "Empresas.txt", 0))), 0);
         }),
         5},
        {"um componente a mais",
         porLibzip([](zip_t *zip) { ASSERT_GE(zip_file_add(zip, "extra.txt", Fonte(zip, "intruso"), 0), 0); }), 5},
    };
    Selar();
    const QByteArray original = Ler(NoTrabalho(NomeEnvelope));
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from the same sealed bytes and must really change them, or a refusal
        // would prove nothing.
        QByteArray adulterado = original;
        caso.adulterar(adulterado);
        ASSERT_TRUE(adulterado != original);
        Gravar(NoTrabalho(NomeEnvelope), adulterado);

        TEnvelopadorZEV envelopador;
        envelopador.Caminho = NoTrabalho(NomeEnvelope);
        EXPECT_FALSE(envelopador.Validar());
        // At this level every validation failure is 1117; only ResultadoBiblioteca tells the cases
        // apart.
        EXPECT_EQ(envelopador.Resultado(), QStringLiteral("1117"));
        if (caso.resultadoBiblioteca != 0)
            EXPECT_EQ(envelopador.ResultadoBiblioteca(), caso.resultadoBiblioteca)
                << envelopador.Motivo().toStdString();
        else
            EXPECT_NE(envelopador.ResultadoBiblioteca(), 0);
        EXPECT_FALSE(envelopador.Motivo().isEmpty());

        // Opening with the right nra is still refused with 0488 and must not leave the guide in
        // the folder.
        EXPECT_FALSE(AbrirEnvelope(Trabalho(), NomeEnvelope, Nra, Guia));
        EXPECT_EQ(UltimoCodigoEnvelope(), QStringLiteral("0488"));
        EXPECT_FALSE(QFile::exists(NoTrabalho(Guia)));
    }
    // The untouched envelope still holds.
    Gravar(NoTrabalho(NomeEnvelope), original);
    // Shows that the refusals came from the tampering and not from the earlier cases damaging the
    // working folder.
    EXPECT_TRUE(AbrirEnvelope(Trabalho(), NomeEnvelope, Nra, Guia));
}

// Members named out of the folder, a link, or sizes beyond what an envelope may hold: the envelope
// is refused and nothing is written in the working folder or beside it.
TEST_F(Envelope, MembroParaForaLinkOuBombaRecusados)
{
    // Adds a member with a hostile name that holds harmless guide text.
    const auto acrescentar = [](const char *nome) {
        return [nome](zip_t *zip) { ASSERT_GE(zip_file_add(zip, nome, Fonte(zip, "1REG\r\n"), 0), 0); };
    };
    const auto guia = [](zip_t *zip) { return static_cast<zip_uint64_t>(zip_name_locate(zip, "GuiaTORV.KD", 0)); };
    struct TCaso {
        const char *nome;
        std::function<void(zip_t *)> mudanca;
        bool tresGigabytes;
    };
    const QVector<TCaso> casos = {
        {"sobe uma pasta", acrescentar("../FORA.KD"), false},
        {"sobe no meio", acrescentar("x/../../FORA.KD"), false},
        {"barra invertida", acrescentar("..\\FORA.KD"), false},
        {"absoluto", acrescentar("/tmp/FORA.KD"), false},
        {"componente renomeado para fora",
         [&](zip_t *zip) { ASSERT_EQ(zip_file_rename(zip, guia(zip), "../GuiaTORV.KD", 0), 0); }, false},
        {"componente como link",
         [&](zip_t *zip) {
             // Mode 0120777 in the high 16 bits of the Unix external attributes marks the member
             // as a symbolic link.
             ASSERT_EQ(zip_file_set_external_attributes(zip, guia(zip), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16),
                       0);
         },
         false},
        {"3 GB declarados", nullptr, true},
    };
    Selar();
    const QByteArray original = Ler(NoTrabalho(NomeEnvelope));
    // A listing of the working folder's parent, used to prove that no entry appears beside it.
    const QStringList vizinhos = QDir(Pasta() + QStringLiteral("/Arquivos")).entryList(QDir::AllEntries);
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case rewrites the original first, so the changes from earlier cases do not pile up.
        Gravar(NoTrabalho(NomeEnvelope), original);
        if (caso.mudanca)
            Reescrever(NoTrabalho(NomeEnvelope), caso.mudanca);
        if (caso.tresGigabytes) {
            QByteArray zip = Ler(NoTrabalho(NomeEnvelope));
            const QByteArray central("PK\x01\x02", 4);
            for (qsizetype i = zip.indexOf(central); i >= 0; i = zip.indexOf(central, i + 4))
                zip.replace(i + 24, 4, QByteArray("\x00\x00\x00\xC0", 4));
            Gravar(NoTrabalho(NomeEnvelope), zip);
        }
        EXPECT_FALSE(AbrirEnvelope(Trabalho(), NomeEnvelope, Nra, Guia));
        EXPECT_FALSE(UltimoCodigoEnvelope().isEmpty());
        // The working folder must hold only the envelope, its parent must be unchanged, and the
        // absolute-path case must not have created its target.
        EXPECT_EQ(QDir(Trabalho()).entryList(QDir::Files | QDir::Hidden), QStringList{NomeEnvelope});
        EXPECT_EQ(QDir(Pasta() + QStringLiteral("/Arquivos")).entryList(QDir::AllEntries), vizinhos);
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/FORA.KD")));
    }
}

// Another file's envelope: refused before anything is taken out.
TEST_F(Envelope, NraDiferenteNaoExtrai)
{
    Selar();
    for (const QString &esperado :
         {QStringLiteral("20240701123457"), QStringLiteral("2024070112345"), QStringLiteral(" ")}) {
        SCOPED_TRACE(esperado.toStdString());
        EXPECT_FALSE(AbrirEnvelope(Trabalho(), NomeEnvelope, esperado, Guia));
        EXPECT_EQ(UltimoCodigoEnvelope(), QStringLiteral("0488"));
        // The reason must name the nra that the envelope actually holds.
        EXPECT_TRUE(UltimoMotivoEnvelope().contains(Nra)) << UltimoMotivoEnvelope().toStdString();
        EXPECT_FALSE(QFile::exists(NoTrabalho(Guia)));
    }
    // An envelope without an nra cannot match an expected one.
    Gravar(NoTrabalho(Guia), conteudoGuia);
    // Sealed with no pairs at all, so the envelope has no nra to compare.
    ASSERT_TRUE(CriarEnvelope(Trabalho(), QStringLiteral("sem-nra.KDF"), {}, {Guia}));
    EXPECT_FALSE(AbrirEnvelope(Trabalho(), QStringLiteral("sem-nra.KDF"), Nra, Guia));
    EXPECT_EQ(UltimoCodigoEnvelope(), QStringLiteral("0488"));
    EXPECT_FALSE(QFile::exists(NoTrabalho(Guia)));
    // A component the envelope does not hold.
    EXPECT_FALSE(AbrirEnvelope(Trabalho(), NomeEnvelope, Nra, QStringLiteral("../fora.txt")));
    EXPECT_EQ(UltimoCodigoEnvelope(), QStringLiteral("0489"));
}

// Without the library the first call fails with 1147; the components are deleted all the same.
TEST_F(Envelope, SemBibliotecaDa1147)
{
    SemBiblioteca();
    GravarComponentes();
    EXPECT_FALSE(CriarEnvelope(Trabalho(), NomeEnvelope, Pares, {Guia, Empresas}));
    EXPECT_EQ(UltimoCodigoEnvelope(), QStringLiteral("1147"));
    EXPECT_TRUE(UltimoMotivoEnvelope().contains(QStringLiteral("carregada"))) << UltimoMotivoEnvelope().toStdString();
    // The components are deleted even though no envelope was written.
    ComponentesApagados();
    EXPECT_FALSE(QFile::exists(NoTrabalho(NomeEnvelope)));

    EXPECT_FALSE(AbrirEnvelope(Trabalho(), NomeEnvelope, Nra, Guia));
    EXPECT_EQ(UltimoCodigoEnvelope(), QStringLiteral("1147"));

    TEnvelopadorZEV envelopador;
    envelopador.Caminho = NoTrabalho(NomeEnvelope);
    EXPECT_FALSE(envelopador.Validar());
    EXPECT_EQ(envelopador.Resultado(), QStringLiteral("1147"));
    // With no library, the library result is -1 and every entry point reports 1147.
    EXPECT_EQ(envelopador.ResultadoBiblioteca(), -1);
    QString valor;
    EXPECT_FALSE(envelopador.Selo().LerCampo(QLatin1String(PropriedadeNivelRequerido), 0, valor));
    EXPECT_EQ(envelopador.Selo().Resultado(), QStringLiteral("1147"));
    // Setting "0" must leave Resultado empty, the same as success.
    envelopador.DefinirResultado(QStringLiteral("0"));
    EXPECT_TRUE(envelopador.Resultado().isEmpty());
}

// Sealing stops at the first failing step with that step's code, writes no envelope and deletes
// every component.
TEST_F(Envelope, FalhaAoSelarParaNoPrimeiroPasso)
{
    struct TCaso {
        const char *nome;
        // Only the first entry in the list is written to the folder, so a second name is always
        // missing.
        QStringList componentes; // only the first is written to the folder
        QString nomeEnvelope;
        TParesEnvelope pares;
        QString codigo;
    };
    // A lone high surrogate is not valid text, so sealing that value fails with 0490.
    const QString meioSurrogate(QChar(0xD800));
    const QVector<TCaso> casos = {
        {"componente que não existe", {Guia, QStringLiteral("naoexiste.txt")}, NomeEnvelope, Pares, "0489"},
        {"nenhum componente", {}, NomeEnvelope, Pares, "0489"},
        {"valor que não é texto", {Guia}, NomeEnvelope, {{QStringLiteral("nra"), meioSurrogate}}, "0490"},
        {"envelope sobre uma pasta", {Guia}, QStringLiteral("pasta"), Pares, "0491"},
        {"envelope com o nome de um componente", {Guia}, Guia, Pares, "0489"},
    };
    // A folder named pasta makes the target of the fourth case a directory, which gives 0491.
    ASSERT_TRUE(QDir().mkpath(NoTrabalho(QStringLiteral("pasta"))));
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The guide is written again each time, since a failing seal deletes it.
        Gravar(NoTrabalho(Guia), conteudoGuia);
        EXPECT_FALSE(CriarEnvelope(Trabalho(), caso.nomeEnvelope, caso.pares, caso.componentes));
        EXPECT_EQ(UltimoCodigoEnvelope(), caso.codigo);
        EXPECT_FALSE(UltimoMotivoEnvelope().isEmpty());
        for (const QString &nome : caso.componentes)
            EXPECT_FALSE(QFile::exists(NoTrabalho(nome))) << nome.toStdString();
        // isFile is false both for a missing path and for the folder case, so both count as no
        // envelope written.
        EXPECT_FALSE(QFileInfo(NoTrabalho(caso.nomeEnvelope)).isFile());
        QFile::remove(NoTrabalho(Guia));
    }
}

// Whatever the file is, the answer is a refusal, not a crash.
TEST_F(Envelope, ArquivoQueNaoEEnvelope)
{
    QByteArray zipSemSelo;
    {
        const QString caminho = NoTrabalho(QStringLiteral("simples.zip"));
        int erro = 0;
        // A well-formed zip that holds the guide but no seal member, made with libzip.
        zip_t *zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
        ASSERT_NE(zip, nullptr);
        ASSERT_GE(zip_file_add(zip, "GuiaTORV.KD", Fonte(zip, "1REG\r\n"), 0), 0);
        ASSERT_EQ(zip_close(zip), 0);
        zipSemSelo = Ler(caminho);
    }
    struct TCaso {
        const char *nome;
        QString envelope;     // the name in the working folder
        const char *conteudo; // written when not null
        // -1 makes QByteArray read up to the terminator; the other cases give their length.
        qsizetype tamanho;
    };
    const QByteArray lixo = Binario(3000);
    const QVector<TCaso> casos = {
        {"arquivo vazio", QStringLiteral("vazio.KDF"), "", 0},
        {"texto", QStringLiteral("texto.KDF"), "isto não é um envelope\n", -1},
        {"bytes sem sentido", QStringLiteral("lixo.KDF"), lixo.constData(), lixo.size()},
        {"zip sem selo", QStringLiteral("simples.zip"), zipSemSelo.constData(), zipSemSelo.size()},
        {"fim de zip sem nada antes", QStringLiteral("fim.KDF"), "PK\x05\x06", 4},
        {"arquivo que não existe", QStringLiteral("naoexiste.KDF"), nullptr, 0},
        {"uma pasta", QStringLiteral("pasta"), nullptr, 0},
        {"nome vazio", QString(), nullptr, 0},
    };
    // The folder named pasta exists so that it can be passed as an envelope path.
    ASSERT_TRUE(QDir().mkpath(NoTrabalho(QStringLiteral("pasta"))));
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.conteudo)
            Gravar(NoTrabalho(caso.envelope), QByteArray(caso.conteudo, caso.tamanho));
        TEnvelopadorZEV envelopador;
        // The empty-name case passes an empty Caminho instead of the folder path.
        envelopador.Caminho = caso.envelope.isEmpty() ? QString() : NoTrabalho(caso.envelope);
        EXPECT_FALSE(envelopador.Validar());
        EXPECT_EQ(envelopador.Resultado(), QStringLiteral("1117"));
        TDescricaoEnvelope descricao;
        // Descrever must fail as well, and must leave seloConfere false.
        EXPECT_FALSE(envelopador.Descrever(descricao));
        EXPECT_FALSE(descricao.seloConfere);
        EXPECT_FALSE(AbrirEnvelope(Trabalho(), caso.envelope, Nra, Guia));
        EXPECT_EQ(UltimoCodigoEnvelope(), QStringLiteral("0488"));
        EXPECT_FALSE(QFile::exists(NoTrabalho(Guia)));
    }
    // A folder that does not exist is an envelope that cannot be opened, not a missing library.
    EXPECT_FALSE(AbrirEnvelope(NoTrabalho(QStringLiteral("nao-existe")), NomeEnvelope, Nra, Guia));
    // Code 0488, the same code as a bad envelope, and not 1147.
    EXPECT_EQ(UltimoCodigoEnvelope(), QStringLiteral("0488"));
}

// Handles are independent; a read-only start cannot write; an existing envelope is kept when
// asked; the description lists what the envelope holds.
TEST_F(Envelope, HandlesEOpcoes)
{
    Selar();
    TEnvelopadorZEV a;
    TEnvelopadorZEV b;
    for (TEnvelopadorZEV *e : {&a, &b}) {
        e->PastaTrabalho = Trabalho();
        // Handle a starts in mode 1 and b in mode 0; each writes a different value under the same
        // field name.
        e->ModoInicio = e == &a ? 1 : 0;
        ASSERT_TRUE(e->Iniciar());
        ASSERT_TRUE(e->CriarHandle());
        ASSERT_TRUE(
            e->Selo().EscreverCampo(QStringLiteral("campo"), 0, e == &a ? QStringLiteral("A") : QStringLiteral("B")));
    }
    // The two handles differ, and each reads back only its own value.
    EXPECT_NE(a.Handle, b.Handle);
    QString valor;
    EXPECT_TRUE(a.Selo().LerCampo(QStringLiteral("campo"), 0, valor));
    EXPECT_EQ(valor, QStringLiteral("A"));
    EXPECT_TRUE(b.Selo().LerCampo(QStringLiteral("campo"), 0, valor));
    EXPECT_EQ(valor, QStringLiteral("B"));

    Gravar(NoTrabalho(Guia), conteudoGuia);
    for (TEnvelopadorZEV *e : {&a, &b})
        ASSERT_TRUE(e->Arquivos().InserirArquivo(Guia))
            << e->Arquivos().Motivo().toStdString(); // relative to the folder
    // b, started in mode 0, refuses to write the envelope with 1108 and creates no file.
    b.Caminho = NoTrabalho(QStringLiteral("b.KDF"));
    b.Opcao2 = 1;
    EXPECT_FALSE(b.GravarMudancas());
    EXPECT_EQ(b.Resultado(), QStringLiteral("1108"));
    EXPECT_FALSE(QFile::exists(b.Caminho));

    const QByteArray antes = Ler(NoTrabalho(NomeEnvelope));
    a.Caminho = Trabalho();
    a.NomeArquivo = NomeEnvelope;
    // With Opcao1 set to 1, writing over the existing envelope is refused and the bytes on disk
    // stay the same.
    a.Opcao1 = 1;
    a.Opcao2 = 1;
    EXPECT_FALSE(a.GravarMudancas());
    EXPECT_EQ(Ler(NoTrabalho(NomeEnvelope)), antes);
    // With Opcao1 and Opcao3 cleared, a overwrites the sealed envelope with its one component and
    // its one field.
    a.Opcao1 = 0;
    a.Opcao3 = 0;
    ASSERT_TRUE(a.GravarMudancas()) << a.Motivo().toStdString();

    TDescricaoEnvelope descricao;
    ASSERT_TRUE(a.Descrever(descricao)) << a.Motivo().toStdString();
    // The rewritten envelope holds only what a added: the guide and the field campo, with none of
    // the earlier components or pairs.
    EXPECT_TRUE(descricao.seloConfere);
    ASSERT_EQ(descricao.componentes.size(), 1);
    EXPECT_EQ(descricao.componentes[0].nome, Guia);
    EXPECT_EQ(descricao.componentes[0].tamanho, conteudoGuia.size());
    ASSERT_EQ(descricao.propriedades.size(), 1);
    EXPECT_EQ(descricao.propriedades[0].nome, QStringLiteral("campo"));
    EXPECT_EQ(descricao.propriedades[0].valor, QStringLiteral("A"));
    // Stored uncompressed, the component's bytes are in the archive as they are.
    EXPECT_TRUE(Ler(NoTrabalho(NomeEnvelope)).contains(conteudoGuia));
}

} // namespace
