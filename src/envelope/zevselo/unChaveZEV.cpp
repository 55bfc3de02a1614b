/*
 * Keeps the installation's Ed25519 private key as an unencrypted PEM file in the folder Pasta
 * finds, and signs and checks with OpenSSL. DaInstalacao creates the key once with CriarChave,
 * reads it with LerChave and caches it per path. PublicaPem and Assinar use the key it hands out,
 * while Verificar reads the public key from PEM text. Failures return ZEV_ERRO_CHAVE for the
 * installation's own key and ZEV_ERRO_SELO when checking an envelope.
 */
#include "unChaveZEV.h"

#include "unTextoZEV.h"
#include "zevselo.h"

#include <dlfcn.h>
#include <mutex>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <sys/stat.h>

namespace ChaveZEV
{

namespace
{

struct TLiberaBio {
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using TBio = std::unique_ptr<BIO, TLiberaBio>;
struct TLiberaContexto {
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
using TContexto = std::unique_ptr<EVP_MD_CTX, TLiberaContexto>;

const char *const NomeArquivoChave = "chave-privada.pem";

// Keys are never protected by a password: a file asking for one is refused, not prompted for on
// the terminal as OpenSSL would do without a callback.
int SemSenha(char *, int, int, void *)
{
    return 0;
}

std::string TextoDoBio(BIO *bio)
{
    // BIO_get_mem_data points into the BIO's own buffer, so the text is copied before the BIO is
    // freed. An empty or failing BIO gives an empty string.
    char *dados = nullptr;
    const long tamanho = BIO_get_mem_data(bio, &dados);
    return tamanho > 0 ? std::string(dados, static_cast<std::size_t>(tamanho)) : std::string();
}

int LerChave(const std::string &caminho, TChaveZEV &chave)
{
    TBytesZEV pem;
    // Any read failure is reported as ZEV_ERRO_CHAVE with the path, not with the file layer's own
    // code.
    if (const int r = ArquivoZEV::Ler(caminho, pem); r != ZEV_OK)
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "a chave da instalação não pode ser lida: " + caminho);
    // Someone widened the permissions: the key stays readable by its owner only.
    ::chmod(caminho.c_str(), S_IRUSR | S_IWUSR);
    TBio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    EVP_PKEY *lida = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, SemSenha, nullptr) : nullptr;
    if (!lida)
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "a chave da instalação está danificada: " + caminho);
    // The key is handed to chave before the type check, so after a non-Ed25519 refusal the caller
    // still holds it. DaInstalacao then resets its copy.
    chave = TChaveZEV(lida, TLiberaChaveZEV());
    if (EVP_PKEY_get_id(lida) != EVP_PKEY_ED25519)
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "a chave da instalação não é Ed25519: " + caminho);
    return ZEV_OK;
}

int CriarChave(const std::string &caminho)
{
    EVP_PKEY *nova = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!nova)
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "não foi possível gerar a chave da instalação");
    const TChaveZEV chave(nova, TLiberaChaveZEV());
    TBio bio(BIO_new(BIO_s_mem()));
    // No cipher is given, so the key is written in the clear, which matches SemSenha refusing any
    // password when the key is read back.
    if (!bio || !PEM_write_bio_PrivateKey(bio.get(), nova, nullptr, nullptr, 0, nullptr, nullptr))
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "não foi possível gerar a chave da instalação");
    const std::string pem = TextoDoBio(bio.get());
    // substituir is false and the mode is owner-only. GravarAtomico's link step refuses a file
    // that appeared in the meantime rather than overwriting it.
    const int r = ArquivoZEV::GravarAtomico(caminho, reinterpret_cast<const unsigned char *>(pem.data()), pem.size(),
                                            false, S_IRUSR | S_IWUSR);
    // Another process may have created it first: then that key is the installation's.
    if (r != ZEV_OK && !ArquivoZEV::Existe(caminho))
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "a chave da instalação não pode ser gravada: " + caminho);
    return ZEV_OK;
}

} // namespace

std::string Pasta()
{
    // dladdr on a function of this library gives the path of the shared object that holds it. For
    // example, a library file in /opt/app/lib gives /opt/app/lib/ZEVSelo. The result is empty when
    // no path is found.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&IniciaEnvelopador), &info) || !info.dli_fname)
        return std::string();
    return ArquivoZEV::PastaDoArquivo(info.dli_fname) + "/ZEVSelo";
}

int DaInstalacao(TChaveZEV &chave)
{
    // The mutex guards the cache and the create-then-read sequence across threads. lida is the
    // cached key and deOnde is the path it came from.
    static std::mutex mutex;
    static TChaveZEV lida;
    static std::string deOnde;
    const std::lock_guard<std::mutex> trava(mutex);
    const std::string pasta = Pasta();
    if (pasta.empty())
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "a pasta da biblioteca não foi encontrada");
    const std::string caminho = pasta + '/' + NomeArquivoChave;
    // The cache is used only while the path is unchanged and the file still exists, so a deleted
    // key file is created and read again.
    if (lida && deOnde == caminho && ArquivoZEV::Existe(caminho)) {
        chave = lida;
        return ZEV_OK;
    }
    // The folder is made with owner-only rights. If mkdir fails because another process made the
    // folder meanwhile, the second PastaExiste accepts it.
    if (!ArquivoZEV::PastaExiste(pasta) && ::mkdir(pasta.c_str(), S_IRWXU) != 0 && !ArquivoZEV::PastaExiste(pasta))
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "a pasta da chave não pode ser criada: " + pasta);
    if (!ArquivoZEV::Existe(caminho))
        if (const int r = CriarChave(caminho); r != ZEV_OK)
            return r;
    if (const int r = LerChave(caminho, lida); r != ZEV_OK) {
        // A failed read clears the cache, so the next call goes back to the file.
        lida.reset();
        return r;
    }
    deOnde = caminho;
    chave = lida;
    return ZEV_OK;
}

int PublicaPem(EVP_PKEY *chave, std::string &pem)
{
    TBio bio(BIO_new(BIO_s_mem()));
    if (!bio || !PEM_write_bio_PUBKEY(bio.get(), chave))
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "a chave pública não pode ser exportada");
    pem = TextoDoBio(bio.get());
    return ZEV_OK;
}

int Assinar(EVP_PKEY *chave, const TBytesZEV &mensagem, TBytesZEV &assinatura)
{
    TContexto ctx(EVP_MD_CTX_new());
    std::size_t tamanho = 0;
    // EVP_DigestSign is called twice: first with a null buffer to learn the signature length, then
    // to sign. Ed25519 takes no separate digest, hence the null digest type.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, chave) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &tamanho, mensagem.data(), mensagem.size()) != 1)
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "não foi possível assinar o envelope");
    assinatura.resize(tamanho);
    if (EVP_DigestSign(ctx.get(), assinatura.data(), &tamanho, mensagem.data(), mensagem.size()) != 1)
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "não foi possível assinar o envelope");
    assinatura.resize(tamanho);
    return ZEV_OK;
}

int Verificar(const std::string &pemPublica, const TBytesZEV &mensagem, const TBytesZEV &assinatura)
{
    TBio bio(BIO_new_mem_buf(pemPublica.data(), static_cast<int>(pemPublica.size())));
    EVP_PKEY *lida = bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, SemSenha, nullptr) : nullptr;
    if (!lida)
        return TextoZEV::Falha(ZEV_ERRO_SELO, "a chave pública do envelope está danificada");
    const TChaveZEV publica(lida, TLiberaChaveZEV());
    if (EVP_PKEY_get_id(lida) != EVP_PKEY_ED25519)
        return TextoZEV::Falha(ZEV_ERRO_SELO, "a chave pública do envelope não é Ed25519");
    TContexto ctx(EVP_MD_CTX_new());
    // Every failure here, a mismatched signature included, comes back as ZEV_ERRO_SELO.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, lida) != 1 ||
        EVP_DigestVerify(ctx.get(), assinatura.data(), assinatura.size(), mensagem.data(), mensagem.size()) != 1)
        return TextoZEV::Falha(ZEV_ERRO_SELO, "a assinatura não confere com o conteúdo do envelope");
    return ZEV_OK;
}

} // namespace ChaveZEV
