/*
 * Loads the sealing library that the base fixture copies into the program folder, using QLibrary,
 * and calls its exported C functions by name, as an outside program would. SetUp loads it after
 * the base setup, and TearDown unloads it before the base teardown. The one test first feeds each
 * entry point NULL, empty, unknown or out-of-range arguments and expects a given error code plus a
 * non-empty reason from DescricaoUltimoErro. It then seals one file, reads the field back through
 * a second handle, and checks that a released handle is refused.
 */
#include "ApoioEnvelope.h"

#include "unEnvelope.h"
#include "zevselo/zevselo.h"

#include <QLibrary>

namespace
{

// The sealing library called as any program would call it, with what a careless caller passes.
class Biblioteca : public TTesteEnvelope
{
protected:
    void SetUp() override
    {
        TTesteEnvelope::SetUp();
        // Stops if the base SetUp failed, since the library file may not have been copied.
        ASSERT_FALSE(HasFatalFailure());
        biblioteca.setFileName(Pasta() + QStringLiteral("/libzevselo.so"));
        ASSERT_TRUE(biblioteca.load()) << biblioteca.errorString().toStdString();
    }
    void TearDown() override
    {
        // Unloaded first, the reverse of SetUp's order.
        biblioteca.unload();
        TTesteEnvelope::TearDown();
    }

    template <typename F> F Funcao(const char *nome)
    {
        // A missing export is recorded as a non-fatal failure and yields null, so the caller
        // checks HasFailure before calling any pointer.
        const auto f = reinterpret_cast<F>(biblioteca.resolve(nome));
        EXPECT_NE(f, nullptr) << nome;
        return f;
    }

    // Passes QString's UTF-16 buffer as the library's char16_t strings; the pointer lives only as
    // long as the QString, so temporaries are passed within the same call expression.
    static const char16_t *U(const QString &texto) { return reinterpret_cast<const char16_t *>(texto.utf16()); }

    QLibrary biblioteca;
};

// NULL, empty, unknown and out-of-range arguments are refused with a reason, never a crash.
TEST_F(Biblioteca, ArgumentosInvalidosSaoRecusados)
{
    const auto inicia = Funcao<ZevIniciaEnvelopador>("IniciaEnvelopador");
    const auto cria = Funcao<ZevCriaEnvelopadorHandle>("CriaEnvelopadorHandle");
    const auto valida = Funcao<ZevValidaEnvelope>("ValidaEnvelope");
    const auto lista = Funcao<ZevCarregaListaDeArquivos>("CarregaListaDeArquivos");
    const auto dados = Funcao<ZevCarregaDadosSelo>("CarregaDadosSelo");
    const auto le = Funcao<ZevLeSeloDeEnvio>("LeSeloDeEnvio");
    const auto escreve = Funcao<ZevEscreveSeloDeEnvio>("EscreveSeloDeEnvio");
    const auto insere = Funcao<ZevInsereArquivo>("InsereArquivo");
    const auto atualiza = Funcao<ZevAtualizaMudancasEmEnvelope>("AtualizaMudancasEmEnvelope");
    const auto libera = Funcao<ZevLiberaTexto>("LiberaTexto");
    const auto liberaHandle = Funcao<ZevLiberaEnvelopadorHandle>("LiberaEnvelopadorHandle");
    const auto descreve = Funcao<ZevDescreveEnvelope>("DescreveEnvelope");
    const auto motivo = Funcao<ZevDescricaoUltimoErro>("DescricaoUltimoErro");
    // Every lookup must have succeeded before any pointer is called.
    ASSERT_FALSE(HasFailure());

    const QString trabalho = Trabalho();
    const QString guia = NoTrabalho(QStringLiteral("GuiaTORV.KD"));
    const QString envelope = NoTrabalho(QStringLiteral("e.KDF"));
    Gravar(guia, "1REG\r\n");

    // Until IniciaEnvelopador succeeds, CriaEnvelopadorHandle returns 0, which other calls treat
    // as an unknown handle.
    EXPECT_EQ(cria(), 0); // not started yet
    // Start is refused for a null or empty folder and for mode 7, and a folder that does not exist
    // gives ZEV_ERRO_ARQUIVO; mode 1 on the real working folder succeeds.
    EXPECT_EQ(inicia(1, nullptr), ZEV_ERRO_ARGUMENTO);
    EXPECT_EQ(inicia(1, u""), ZEV_ERRO_ARGUMENTO);
    EXPECT_EQ(inicia(7, U(trabalho)), ZEV_ERRO_ARGUMENTO);
    EXPECT_EQ(inicia(1, U(NoTrabalho(QStringLiteral("naoexiste")))), ZEV_ERRO_ARQUIVO);
    ASSERT_EQ(inicia(1, U(trabalho)), ZEV_OK);
    const int h = cria();
    ASSERT_NE(h, 0);

    // Non-null at first so the test can see whether the failing read and describe calls write NULL
    // into it; it is checked after the loop.
    char16_t *texto = reinterpret_cast<char16_t *>(1); // must be reset to NULL on failure
    struct TCaso {
        const char *nome;
        std::function<int()> chamada;
        int esperado;
    };
    // InsereArquivo modes as used here: 3 puts a file in, 5 takes a named component out into the
    // folder given last, and 4 is refused. Nothing has been inserted yet, so extraction finds no
    // component and writing gives ZEV_ERRO_MODO. The handles h + 1000 and 0 were never returned by
    // cria.
    const QVector<TCaso> casos = {
        {"validar NULL", [&] { return valida(nullptr); }, ZEV_ERRO_ARGUMENTO},
        {"validar vazio", [&] { return valida(u""); }, ZEV_ERRO_ARGUMENTO},
        {"validar meio par de surrogates", [&] { return valida(u"\xD800"); }, ZEV_ERRO_ARGUMENTO},
        {"lista NULL", [&] { return lista(h, nullptr); }, ZEV_ERRO_ARGUMENTO},
        {"lista de handle desconhecido", [&] { return lista(h + 1000, U(envelope)); }, ZEV_ERRO_HANDLE},
        {"dados NULL", [&] { return dados(h, nullptr); }, ZEV_ERRO_ARGUMENTO},
        {"dados de arquivo que não existe", [&] { return dados(h, U(envelope)); }, ZEV_ERRO_ARQUIVO},
        {"ler nome NULL", [&] { return le(h, nullptr, 0, &texto); }, ZEV_ERRO_ARGUMENTO},
        {"ler sem destino", [&] { return le(h, u"campo", 0, nullptr); }, ZEV_ERRO_ARGUMENTO},
        {"ler o que não há", [&] { return le(h, u"campo", 0, &texto); }, ZEV_ERRO_PROPRIEDADE},
        {"escrever nome NULL", [&] { return escreve(h, nullptr, 0, u"v"); }, ZEV_ERRO_ARGUMENTO},
        {"escrever valor NULL", [&] { return escreve(h, u"campo", 0, nullptr); }, ZEV_ERRO_ARGUMENTO},
        {"escrever índice negativo", [&] { return escreve(h, u"campo", -1, u"v"); }, ZEV_ERRO_ARGUMENTO},
        {"inserir NULL", [&] { return insere(h, nullptr, 3, u" "); }, ZEV_ERRO_ARGUMENTO},
        {"inserir modo desconhecido", [&] { return insere(h, U(guia), 4, u" "); }, ZEV_ERRO_ARGUMENTO},
        {"inserir uma pasta", [&] { return insere(h, U(trabalho), 3, u" "); }, ZEV_ERRO_ARQUIVO},
        {"extrair sem pasta", [&] { return insere(h, u"GuiaTORV.KD", 5, nullptr); }, ZEV_ERRO_ARGUMENTO},
        {"extrair o que não há", [&] { return insere(h, u"GuiaTORV.KD", 5, U(trabalho)); }, ZEV_ERRO_COMPONENTE},
        {"gravar sem componentes", [&] { return atualiza(h, U(envelope), 0, 1, 1); }, ZEV_ERRO_MODO},
        {"gravar caminho NULL", [&] { return atualiza(h, nullptr, 0, 1, 1); }, ZEV_ERRO_ARGUMENTO},
        {"opção fora de 0 e 1", [&] { return atualiza(h, U(envelope), 2, 1, 1); }, ZEV_ERRO_ARGUMENTO},
        {"gravar com handle desconhecido", [&] { return atualiza(0, U(envelope), 0, 1, 1); }, ZEV_ERRO_HANDLE},
        {"descrever NULL", [&] { return descreve(nullptr, &texto); }, ZEV_ERRO_ARGUMENTO},
        {"descrever sem destino", [&] { return descreve(U(envelope), nullptr); }, ZEV_ERRO_ARGUMENTO},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(caso.chamada(), caso.esperado);
        // Each refusal, whatever its code, must leave a readable, non-empty reason.
        ASSERT_NE(motivo(), nullptr);
        EXPECT_NE(motivo()[0], u'\0');
    }
    // None of the failing calls that received &texto may leave the sentinel in place.
    EXPECT_EQ(texto, nullptr);
    // Releasing NULL must be accepted without harm.
    libera(nullptr);

    // A file is then sealed, read back and the handle ended.
    ASSERT_EQ(insere(h, U(guia), 3, u" "), ZEV_OK);
    // The nra field is written at PrimeiroIndicePar, the index that sealing gives to the first
    // business pair.
    ASSERT_EQ(escreve(h, u"ZEVStamp.bussinessinfo.field.nra", PrimeiroIndicePar, u"42"), ZEV_OK);
    ASSERT_EQ(atualiza(h, U(envelope), 0, 1, 1), ZEV_OK) << QString::fromUtf16(motivo()).toStdString();
    // A successful write clears the reason: its first character is the terminator.
    EXPECT_EQ(motivo()[0], u'\0');
    EXPECT_EQ(valida(U(envelope)), ZEV_OK);
    // A second handle loads the envelope from disk, which proves the value was written into the
    // file and not only held in h.
    const int outro = cria();
    ASSERT_EQ(dados(outro, U(envelope)), ZEV_OK);
    ASSERT_EQ(le(outro, u"ZEVStamp.bussinessinfo.field.nra", 0, &texto), ZEV_OK);
    EXPECT_EQ(QString::fromUtf16(texto), QStringLiteral("42"));
    libera(texto);
    liberaHandle(outro);
    // Once released, the handle is unknown to the library, and releasing it a second time must not
    // fail.
    EXPECT_EQ(le(outro, u"ZEVStamp.bussinessinfo.field.nra", 0, &texto), ZEV_ERRO_HANDLE);
    liberaHandle(outro); // twice is harmless
    liberaHandle(h);
}

} // namespace
