/*
 * Builds and reads sealed envelopes. Each is a zip archive in memory holding the components, a
 * seal text of properties and the public key, with an Ed25519 signature in the archive comment.
 * Montar sorts the properties, compacts everything with libzip, hashes the archive with its
 * comment length read as zero, signs a canonical byte sequence that includes that hash, then
 * appends the hex signature as the comment. Ler opens the archive and parses the members and the
 * seal. Verificar rebuilds the same canonical sequence from what Ler produced and checks it
 * against the key the envelope carries.
 */
#include "unFormatoZEV.h"

#include "unTextoZEV.h"
#include "zevselo.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <openssl/sha.h>
#include <set>
#include <zip.h>

namespace FormatoZEV
{

namespace
{

const char *const MembroSelo = "ZEVSelo/selo.txt";
const char *const MembroChave = "ZEVSelo/chave.pem";
const std::string CabecalhoSelo = "ZEVSelo propriedades 1";
const std::string PrefixoComentario = "ZEVSelo-Ed25519:";
const std::string InicioCanonico = "ZEVSelo assinatura 1\n";
constexpr std::size_t TamanhoAssinatura = 64;
// The comment is the 16-byte prefix plus 128 hex digits, 144 bytes in all. The 22-byte end record
// sits just before it, and its last two bytes hold the comment length.
constexpr std::size_t TamanhoComentario = 16 + 2 * TamanhoAssinatura;
constexpr std::size_t TamanhoFimCentral = 22; // end of central directory record, without comment
// The uncompressed content an envelope may hold, against archives that expand without end.
constexpr zip_uint64_t ConteudoMaximo = zip_uint64_t(512) << 20;

struct TFechaZip {
    void operator()(zip_t *zip) const { zip_discard(zip); }
};
using TZip = std::unique_ptr<zip_t, TFechaZip>;
struct TFechaMembro {
    void operator()(zip_file_t *membro) const { zip_fclose(membro); }
};
using TMembro = std::unique_ptr<zip_file_t, TFechaMembro>;

// ---- canonical byte sequence

void Inteiro(TBytesZEV &saida, std::uint64_t valor, int bytes)
{
    // Big-endian: writes the low BYTES bytes of valor, most significant first. For example, 258
    // over 4 bytes gives 00 00 01 02.
    for (int i = bytes - 1; i >= 0; --i)
        saida.push_back(static_cast<unsigned char>(valor >> (8 * i)));
}

void Bloco(TBytesZEV &saida, const void *dados, std::size_t tamanho)
{
    // A length-prefixed block, an 8-byte size followed by the bytes, so that adjacent names and
    // values cannot shift into one another.
    Inteiro(saida, tamanho, 8);
    const auto *p = static_cast<const unsigned char *>(dados);
    saida.insert(saida.end(), p, p + tamanho);
}

void Bloco(TBytesZEV &saida, const std::string &texto)
{
    Bloco(saida, texto.data(), texto.size());
}

void Resumo(TBytesZEV &saida, const unsigned char *dados, std::size_t tamanho)
{
    unsigned char resumo[SHA256_DIGEST_LENGTH];
    SHA256(dados, tamanho, resumo);
    saida.insert(saida.end(), resumo, resumo + sizeof resumo);
}

// The digest of the archive as it was signed: its first TAMANHO bytes, the last two (the comment
// length of the end record) read as zero.
TBytesZEV ResumoArquivo(const TBytesZEV &arquivo, std::size_t tamanho)
{
    static const unsigned char zeros[2] = {0, 0};
    TBytesZEV resumo(SHA256_DIGEST_LENGTH);
    unsigned int n = 0;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Hashes the first tamanho-2 bytes, then two zeros in place of the comment length. Montar
    // (length still 0) and Verificar (length 144) therefore hash the same bytes. tamanho must be
    // at least 2, and any OpenSSL failure gives an empty vector.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), arquivo.data(), tamanho - 2) != 1 || EVP_DigestUpdate(ctx.get(), zeros, 2) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), resumo.data(), &n) != 1)
        return TBytesZEV();
    return resumo;
}

// What the signature covers: every component (name, digest, size), every property (name, index,
// value), the public key, and the digest of the archive as written before its comment.
TBytesZEV Canonico(const std::vector<TComponenteZEV> &componentes, const std::vector<TPropriedadeZEV> &propriedades,
                   const std::string &chavePublica, const TBytesZEV &resumoArquivo)
{
    // Counts take 4 bytes and sizes 8. Components and properties are taken in vector order, so
    // both sides must hold the same order: Montar sorts before signing, and Ler keeps the order of
    // the archive and of the seal text.
    TBytesZEV saida(InicioCanonico.begin(), InicioCanonico.end());
    Inteiro(saida, componentes.size(), 4);
    for (const TComponenteZEV &c : componentes) {
        Bloco(saida, c.nome);
        Resumo(saida, c.dados.data(), c.dados.size());
        Inteiro(saida, c.dados.size(), 8);
    }
    Inteiro(saida, propriedades.size(), 4);
    for (const TPropriedadeZEV &p : propriedades) {
        Bloco(saida, p.nome);
        Inteiro(saida, static_cast<std::uint32_t>(p.indice), 4);
        Bloco(saida, p.valor);
    }
    Bloco(saida, chavePublica);
    saida.insert(saida.end(), resumoArquivo.begin(), resumoArquivo.end());
    return saida;
}

// ---- the seal member

std::string TextoSelo(const std::vector<TPropriedadeZEV> &propriedades)
{
    // A header line, then one line per property: index, tab, escaped name, tab, escaped value,
    // newline.
    std::string texto = CabecalhoSelo + '\n';
    for (const TPropriedadeZEV &p : propriedades)
        texto += std::to_string(p.indice) + '\t' + TextoZEV::Escapar(p.nome) + '\t' + TextoZEV::Escapar(p.valor) + '\n';
    return texto;
}

bool LerIndice(const std::string &texto, int &indice)
{
    // Accepts 1 to 9 decimal digits with no leading zero except "0" itself, so the value fits in
    // an int and each index has a single spelling. For example, "07" and "-1" are refused.
    if (texto.empty() || texto.size() > 9 || (texto.size() > 1 && texto[0] == '0'))
        return false;
    indice = 0;
    for (const char c : texto) {
        if (c < '0' || c > '9')
            return false;
        indice = indice * 10 + (c - '0');
    }
    return true;
}

int LerSelo(const std::string &texto, std::vector<TPropriedadeZEV> &propriedades)
{
    propriedades.clear();
    if (!TextoZEV::Utf8Valido(texto))
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o selo não é texto UTF-8");
    // compare with a count past the end of a shorter text just compares fewer bytes, so a seal
    // shorter than the header fails here.
    if (texto.compare(0, CabecalhoSelo.size() + 1, CabecalhoSelo + '\n') != 0)
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o selo não tem o cabeçalho esperado");
    std::set<std::string> nomes;
    std::size_t inicio = CabecalhoSelo.size() + 1;
    // Every line, the last included, must end in a newline. A missing tab, a bad index or escape,
    // an empty name or a repeated name refuses the whole seal.
    while (inicio < texto.size()) {
        const std::size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos)
            return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o selo termina no meio de uma linha");
        const std::string linha = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        const std::size_t tab1 = linha.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : linha.find('\t', tab1 + 1);
        TPropriedadeZEV p;
        if (tab2 == std::string::npos || !LerIndice(linha.substr(0, tab1), p.indice) ||
            !TextoZEV::Desescapar(linha.substr(tab1 + 1, tab2 - tab1 - 1), p.nome) ||
            !TextoZEV::Desescapar(linha.substr(tab2 + 1), p.valor) || p.nome.empty())
            return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o selo tem uma linha malformada");
        if (!nomes.insert(p.nome).second)
            return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o selo repete a propriedade " + p.nome);
        propriedades.push_back(std::move(p));
    }
    return ZEV_OK;
}

// ---- the archive

bool DeHex(char c, int &valor)
{
    // Only lowercase hex digits are accepted, as ParaHex writes them, so uppercase is refused.
    if (c >= '0' && c <= '9')
        valor = c - '0';
    else if (c >= 'a' && c <= 'f')
        valor = c - 'a' + 10;
    else
        return false;
    return true;
}

std::string ParaHex(const TBytesZEV &dados)
{
    static const char digitos[] = "0123456789abcdef";
    std::string texto;
    for (const unsigned char b : dados) {
        texto += digitos[b >> 4];
        texto += digitos[b & 0x0F];
    }
    return texto;
}

// The signature in the archive comment, and the size of the archive without that comment.
int LerAssinatura(const TBytesZEV &arquivo, TBytesZEV &assinatura, std::size_t &semComentario)
{
    // The end record is taken at a fixed place, 22 bytes before a 144-byte comment. Its
    // little-endian comment length at offset 20 must be exactly 144, so an archive with any other
    // comment is not an envelope.
    if (arquivo.size() < TamanhoFimCentral + TamanhoComentario)
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o arquivo não é um envelope selado");
    semComentario = arquivo.size() - TamanhoComentario;
    const unsigned char *fim = arquivo.data() + semComentario - TamanhoFimCentral;
    const std::size_t comentario = fim[20] | (fim[21] << 8);
    if (std::memcmp(fim, "PK\x05\x06", 4) != 0 || comentario != TamanhoComentario)
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o arquivo não é um envelope selado");
    const char *texto = reinterpret_cast<const char *>(arquivo.data() + semComentario);
    if (std::memcmp(texto, PrefixoComentario.data(), PrefixoComentario.size()) != 0)
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o envelope não traz a assinatura");
    assinatura.clear();
    // Decodes 64 bytes from the 128 hex digits after the prefix. semComentario tells callers where
    // the signed bytes end.
    for (std::size_t i = PrefixoComentario.size(); i < TamanhoComentario; i += 2) {
        int alto = 0;
        int baixo = 0;
        if (!DeHex(texto[i], alto) || !DeHex(texto[i + 1], baixo))
            return TextoZEV::Falha(ZEV_ERRO_SELO, "a assinatura do envelope está danificada");
        assinatura.push_back(static_cast<unsigned char>(alto << 4 | baixo));
    }
    return ZEV_OK;
}

int LerMembro(zip_t *zip, zip_uint64_t indice, const zip_stat_t &info, zip_uint64_t &total, TBytesZEV &dados)
{
    const std::string nome = info.name;
    // total sums the declared sizes of the members read so far. Writing the check as a subtraction
    // keeps it from overflowing and holds the whole uncompressed content under ConteudoMaximo.
    if ((info.valid & ZIP_STAT_SIZE) == 0 || info.size > ConteudoMaximo - total)
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o envelope é grande demais: " + nome);
    if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE)
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o envelope tem um membro cifrado: " + nome);
    total += info.size;
    // The buffer follows the declared size, and a member that delivers fewer bytes fails in the
    // loop below.
    dados.resize(static_cast<std::size_t>(info.size));
    TMembro membro(zip_fopen_index(zip, indice, 0));
    if (!membro)
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o membro não pode ser lido: " + nome);
    zip_uint64_t lidos = 0;
    while (lidos < info.size) {
        const zip_int64_t n = zip_fread(membro.get(), dados.data() + lidos, info.size - lidos);
        if (n <= 0)
            return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o membro está danificado: " + nome);
        lidos += static_cast<zip_uint64_t>(n);
    }
    // Reading past the end makes libzip check the CRC of the whole member.
    unsigned char resto = 0;
    if (zip_fread(membro.get(), &resto, 1) != 0)
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o membro está danificado: " + nome);
    return ZEV_OK;
}

int LerMembros(zip_t *zip, TConteudoZEV &conteudo, std::string &selo)
{
    bool temSelo = false;
    bool temChave = false;
    std::set<std::string> nomes;
    zip_uint64_t total = 0;
    const zip_int64_t quantidade = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < quantidade; ++i) {
        zip_stat_t info;
        zip_stat_init(&info);
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &info) != 0 || !(info.valid & ZIP_STAT_NAME))
            return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o envelope tem um membro ilegível");
        const std::string nome = info.name;
        // Member names must be unique. Apart from the seal and key members, only names passing
        // NomeDeComponenteValido are accepted, so no component name contains a folder.
        if (!nomes.insert(nome).second)
            return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o envelope repete o membro " + nome);
        TBytesZEV dados;
        if (const int r = LerMembro(zip, static_cast<zip_uint64_t>(i), info, total, dados); r != ZEV_OK)
            return r;
        if (nome == MembroSelo) {
            temSelo = true;
            selo.assign(dados.begin(), dados.end());
        } else if (nome == MembroChave) {
            temChave = true;
            conteudo.chavePublica.assign(dados.begin(), dados.end());
        } else if (NomeDeComponenteValido(nome)) {
            conteudo.componentes.push_back({nome, std::move(dados)});
        } else {
            return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o envelope tem um membro estranho: " + nome);
        }
    }
    if (!temSelo || !temChave)
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o envelope não tem o selo ou a chave pública");
    if (conteudo.componentes.empty())
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o envelope não tem componentes");
    return ZEV_OK;
}

// Adds a member whose bytes stay owned by the caller until the archive is closed.
bool Acrescentar(zip_t *zip, const char *nome, const void *dados, std::size_t tamanho, bool comprimir, time_t quando)
{
    // Flag 0 means libzip does not free the bytes, so they must live until zip_close. If
    // zip_file_add fails, the source is freed here because the archive did not take it.
    zip_source_t *fonte = zip_source_buffer(zip, dados, tamanho, 0);
    if (!fonte)
        return false;
    const zip_int64_t indice = zip_file_add(zip, nome, fonte, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        zip_source_free(fonte);
        return false;
    }
    const auto i = static_cast<zip_uint64_t>(indice);
    // Every member gets the same modification time. Only components may be deflated, and the seal
    // and key are passed with compression off.
    return zip_set_file_compression(zip, i, comprimir ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0 &&
           zip_file_set_mtime(zip, i, quando, 0) == 0;
}

// The archive built in memory: libzip writes into a buffer source that outlives the archive.
int Compactar(const std::vector<TComponenteZEV> &componentes, const std::string &selo, const std::string &chave,
              bool comprimir, TBytesZEV &arquivo)
{
    zip_error_t erro;
    zip_error_init(&erro);
    // The buffer source starts empty, and ZIP_TRUNCATE makes a new archive inside it.
    zip_source_t *memoria = zip_source_buffer_create(nullptr, 0, 0, &erro);
    TZip zip(memoria ? zip_open_from_source(memoria, ZIP_TRUNCATE, &erro) : nullptr);
    zip_error_fini(&erro);
    if (!zip) {
        if (memoria)
            zip_source_free(memoria);
        return TextoZEV::Falha(ZEV_ERRO_INTERNO, "o envelope não pode ser montado");
    }
    // The archive releases its reference when closed; this one keeps the written bytes.
    zip_source_keep(memoria);
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> dona(memoria, zip_source_free);
    const time_t agora = std::time(nullptr);
    bool montado = true;
    for (const TComponenteZEV &c : componentes)
        montado = montado && Acrescentar(zip.get(), c.nome.c_str(), c.dados.data(), c.dados.size(), comprimir, agora);
    montado = montado && Acrescentar(zip.get(), MembroSelo, selo.data(), selo.size(), false, agora) &&
              Acrescentar(zip.get(), MembroChave, chave.data(), chave.size(), false, agora);
    // zip_close writes the archive into the buffer. On failure the archive stays open and TZip
    // discards it.
    if (!montado || zip_close(zip.get()) != 0)
        return TextoZEV::Falha(ZEV_ERRO_INTERNO,
                               std::string("o envelope não pode ser montado: ") + zip_strerror(zip.get()));
    // A successful close has already released the archive handle, so the deleter must not run.
    zip.release(); // closed
    zip_stat_t info;
    zip_stat_init(&info);
    // The written size comes from zip_source_stat, and the bytes are then read back whole from the
    // buffer source.
    if (zip_source_stat(memoria, &info) != 0 || !(info.valid & ZIP_STAT_SIZE) || zip_source_open(memoria) != 0)
        return TextoZEV::Falha(ZEV_ERRO_INTERNO, "o envelope montado não pode ser lido");
    arquivo.resize(static_cast<std::size_t>(info.size));
    const zip_int64_t lidos = zip_source_read(memoria, arquivo.data(), info.size);
    zip_source_close(memoria);
    if (lidos < 0 || static_cast<zip_uint64_t>(lidos) != info.size)
        return TextoZEV::Falha(ZEV_ERRO_INTERNO, "o envelope montado não pode ser lido");
    return ZEV_OK;
}

} // namespace

bool NomeDeComponenteValido(const std::string &nome)
{
    // Rejects an empty name, "." and "..", names over 255 bytes, invalid UTF-8, slashes in either
    // direction and control characters, so a component name works as a plain file name.
    if (nome.empty() || nome == "." || nome == ".." || nome.size() > 255 || !TextoZEV::Utf8Valido(nome))
        return false;
    return std::none_of(nome.begin(), nome.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

void Ordenar(std::vector<TPropriedadeZEV> &propriedades)
{
    // Orders by index, then by name, so the seal text and the signed sequence come out the same
    // whatever order the caller gave.
    std::sort(propriedades.begin(), propriedades.end(), [](const TPropriedadeZEV &a, const TPropriedadeZEV &b) {
        return a.indice != b.indice ? a.indice < b.indice : a.nome < b.nome;
    });
}

int Ler(const TBytesZEV &arquivo, TConteudoZEV &conteudo)
{
    conteudo = TConteudoZEV();
    TBytesZEV assinatura;
    std::size_t semComentario = 0;
    // Only a format error stops here. A damaged signature (ZEV_ERRO_SELO) still lets the content
    // be read, and Verificar reports it.
    if (const int r = LerAssinatura(arquivo, assinatura, semComentario); r == ZEV_ERRO_FORMATO)
        return r;
    zip_error_t erro;
    zip_error_init(&erro);
    zip_source_t *fonte = zip_source_buffer_create(arquivo.data(), arquivo.size(), 0, &erro);
    // The buffer source reads arquivo in place, so arquivo must outlive the archive. ZIP_CHECKCONS
    // asks libzip for its stricter consistency checks.
    TZip zip(fonte ? zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro) : nullptr);
    // The text is taken before zip_error_fini releases the error.
    const std::string motivo = zip_error_strerror(&erro);
    zip_error_fini(&erro);
    if (!zip) {
        if (fonte)
            zip_source_free(fonte);
        return TextoZEV::Falha(ZEV_ERRO_FORMATO, "o arquivo não é um envelope: " + motivo);
    }
    std::string selo;
    if (const int r = LerMembros(zip.get(), conteudo, selo); r != ZEV_OK)
        return r;
    return LerSelo(selo, conteudo.propriedades);
}

int Verificar(const TBytesZEV &arquivo, const TConteudoZEV &conteudo)
{
    TBytesZEV assinatura;
    std::size_t semComentario = 0;
    if (const int r = LerAssinatura(arquivo, assinatura, semComentario); r != ZEV_OK)
        return r;
    // semComentario is the archive length up to and including the end record, the same count
    // Montar hashed.
    const TBytesZEV resumo = ResumoArquivo(arquivo, semComentario);
    if (resumo.empty())
        return TextoZEV::Falha(ZEV_ERRO_INTERNO, "o resumo do envelope não pode ser calculado");
    // The check uses the public key stored inside the envelope, so it shows that the content
    // matches a signature by that key.
    return ChaveZEV::Verificar(conteudo.chavePublica,
                               Canonico(conteudo.componentes, conteudo.propriedades, conteudo.chavePublica, resumo),
                               assinatura);
}

int LerVerificado(const TBytesZEV &arquivo, TConteudoZEV &conteudo)
{
    if (const int r = Ler(arquivo, conteudo); r != ZEV_OK)
        return r;
    return Verificar(arquivo, conteudo);
}

int Montar(const std::vector<TComponenteZEV> &componentes, std::vector<TPropriedadeZEV> propriedades, bool comprimir,
           EVP_PKEY *chave, TBytesZEV &arquivo)
{
    // propriedades is taken by value, so sorting leaves the caller's vector unchanged.
    Ordenar(propriedades);
    std::string chavePublica;
    if (const int r = ChaveZEV::PublicaPem(chave, chavePublica); r != ZEV_OK)
        return r;
    const std::string selo = TextoSelo(propriedades);
    if (const int r = Compactar(componentes, selo, chavePublica, comprimir, arquivo); r != ZEV_OK)
        return r;
    const std::size_t tamanho = arquivo.size();
    // libzip must have ended the archive with an end record carrying no comment (last two bytes
    // zero), since the hash and signature are computed over that tail.
    if (tamanho < TamanhoFimCentral || std::memcmp(&arquivo[tamanho - TamanhoFimCentral], "PK\x05\x06", 4) != 0 ||
        arquivo[tamanho - 2] != 0 || arquivo[tamanho - 1] != 0)
        return TextoZEV::Falha(ZEV_ERRO_INTERNO, "o envelope montado não termina como esperado");
    const TBytesZEV resumo = ResumoArquivo(arquivo, tamanho);
    if (resumo.empty())
        return TextoZEV::Falha(ZEV_ERRO_INTERNO, "o resumo do envelope não pode ser calculado");
    TBytesZEV assinatura;
    const TBytesZEV canonico = Canonico(componentes, propriedades, chavePublica, resumo);
    if (const int r = ChaveZEV::Assinar(chave, canonico, assinatura); r != ZEV_OK)
        return r;
    if (assinatura.size() != TamanhoAssinatura)
        return TextoZEV::Falha(ZEV_ERRO_CHAVE, "a assinatura não tem o tamanho esperado");
    // The signature goes in the archive comment, which the end record announces.
    const std::string comentario = PrefixoComentario + ParaHex(assinatura);
    // The comment length is written little-endian into the end record, so 144 gives 0x90 then
    // 0x00. The hash already read these two bytes as zero.
    arquivo[tamanho - 2] = static_cast<unsigned char>(comentario.size() & 0xFF);
    arquivo[tamanho - 1] = static_cast<unsigned char>(comentario.size() >> 8);
    arquivo.insert(arquivo.end(), comentario.begin(), comentario.end());
    return ZEV_OK;
}

} // namespace FormatoZEV
