// The exports of libzevselo: argument checks, the start session and the state of each handle.
#include "zevselo.h"

#include "unArquivoZEV.h"
#include "unChaveZEV.h"
#include "unFormatoZEV.h"
#include "unTextoZEV.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <openssl/err.h>

namespace
{

// The value stored under a property's name in THandle::propriedades.
struct TPropriedade {
    int indice = 0;
    std::string valor;
};

// What one handle holds: the start it was created under, the components it read or was given
// and the seal properties it read or was given.
struct THandle {
    // Copied from the start when the handle is created. Only 1 lets Gravar write.
    int modo = 0;
    std::string pasta;
    std::vector<TComponenteZEV> componentes;
    // Keyed by name, so each name holds one property, and iteration yields them in name order.
    std::map<std::string, TPropriedade> propriedades;
};

// Shared by every export. Each field is read or changed only inside Chamada, under mutex.
struct TEstado {
    std::mutex mutex;
    bool iniciado = false;
    int modo = 0;
    std::string pasta;
    // Starts at 1, so 0 never names a handle and CriaEnvelopadorHandle can use it to signal
    // failure.
    int proximoHandle = 1;
    std::map<int, std::unique_ptr<THandle>> handles;
};

TEstado &Estado()
{
    // Function-local static, built on the first call.
    static TEstado estado;
    return estado;
}

// Runs one export under the library's lock; no exception crosses the C boundary and no OpenSSL
// error is left behind for the caller's own use of the library.
template <typename F> int Chamada(F &&corpo)
{
    // Clears the reason first, so after a successful call DescricaoUltimoErro gives an empty
    // string.
    TextoZEV::LimparFalha();
    // Stays ZEV_ERRO_INTERNO only if the lock or the body throws before assigning.
    int resultado = ZEV_ERRO_INTERNO;
    try {
        const std::lock_guard<std::mutex> trava(Estado().mutex);
        resultado = corpo();
    } catch (const std::bad_alloc &) {
        resultado = TextoZEV::Falha(ZEV_ERRO_INTERNO, "sem memória");
    } catch (const std::exception &erro) {
        resultado = TextoZEV::Falha(ZEV_ERRO_INTERNO, erro.what());
    } catch (...) {
        resultado = TextoZEV::Falha(ZEV_ERRO_INTERNO, "falha inesperada");
    }
    // Runs on every path, success or failure, after the lock is released.
    ERR_clear_error();
    return resultado;
}

// NULL and invalid UTF-16 are rejected, but an empty string is accepted. TextoNaoVazio adds the
// empty check.
int Texto(const char16_t *texto, const char *oque, std::string &saida)
{
    if (!texto)
        return TextoZEV::Falha(ZEV_ERRO_ARGUMENTO, std::string(oque) + " ausente");
    if (!TextoZEV::Utf16ParaUtf8(texto, saida))
        return TextoZEV::Falha(ZEV_ERRO_ARGUMENTO, std::string(oque) + " não é texto UTF-16 válido");
    return ZEV_OK;
}

int TextoNaoVazio(const char16_t *texto, const char *oque, std::string &saida)
{
    if (const int r = Texto(texto, oque, saida); r != ZEV_OK)
        return r;
    return saida.empty() ? TextoZEV::Falha(ZEV_ERRO_ARGUMENTO, std::string(oque) + " vazio") : ZEV_OK;
}

int Localizar(int numero, THandle *&handle)
{
    const auto it = Estado().handles.find(numero);
    if (it == Estado().handles.end())
        return TextoZEV::Falha(ZEV_ERRO_HANDLE, "handle desconhecido: " + std::to_string(numero));
    // The pointer stays valid while the lock is held, since unique_ptr keeps the THandle's address
    // fixed when the map changes.
    handle = it->second.get();
    return ZEV_OK;
}

// The envelope at CAMINHO (taken from the handle's folder when relative), read and checked.
int LerEnvelope(const std::string &pasta, const char16_t *caminho, TConteudoZEV &conteudo)
{
    std::string texto;
    if (const int r = TextoNaoVazio(caminho, "caminho do envelope", texto); r != ZEV_OK)
        return r;
    TBytesZEV arquivo;
    // The whole file is read into memory, then parsed and its seal checked in one step.
    if (const int r = ArquivoZEV::Ler(ArquivoZEV::Resolver(pasta, texto), arquivo); r != ZEV_OK)
        return r;
    return FormatoZEV::LerVerificado(arquivo, conteudo);
}

int Inserir(THandle &handle, const std::string &caminho)
{
    // Only the final path element becomes the component name, e.g. "dados/a.txt" gives "a.txt".
    const std::string nome = ArquivoZEV::NomeDoArquivo(caminho);
    if (!FormatoZEV::NomeDeComponenteValido(nome))
        return TextoZEV::Falha(ZEV_ERRO_COMPONENTE, "nome de componente inválido: " + caminho);
    TComponenteZEV componente{nome, {}};
    // The file is read before the list is touched, so a failed read leaves the components as they
    // were.
    if (const int r = ArquivoZEV::Ler(ArquivoZEV::Resolver(handle.pasta, caminho), componente.dados); r != ZEV_OK)
        return r;
    const auto igual = std::find_if(handle.componentes.begin(), handle.componentes.end(),
                                    [&](const TComponenteZEV &c) { return c.nome == nome; });
    // A component of the same name is replaced in its old position; a new name is appended,
    // keeping insertion order.
    if (igual != handle.componentes.end())
        *igual = std::move(componente);
    else
        handle.componentes.push_back(std::move(componente));
    return ZEV_OK;
}

int Extrair(const THandle &handle, const std::string &nome, const char16_t *pastaDestino)
{
    std::string pasta;
    if (const int r = TextoNaoVazio(pastaDestino, "pasta de destino", pasta); r != ZEV_OK)
        return r;
    pasta = ArquivoZEV::Resolver(handle.pasta, pasta);
    const auto componente = std::find_if(handle.componentes.begin(), handle.componentes.end(),
                                         [&](const TComponenteZEV &c) { return c.nome == nome; });
    // The component is looked up before the folder is checked, so a missing component wins over a
    // missing folder.
    if (componente == handle.componentes.end())
        return TextoZEV::Falha(ZEV_ERRO_COMPONENTE, "o envelope não tem o componente " + nome);
    if (!ArquivoZEV::PastaExiste(pasta))
        return TextoZEV::Falha(ZEV_ERRO_GRAVACAO, pasta + ": a pasta não existe");
    return ArquivoZEV::GravarAtomico(pasta + '/' + nome, componente->dados.data(), componente->dados.size(), true);
}

int Opcao(int valor, const char *oque)
{
    return valor == 0 || valor == 1 ? ZEV_OK
                                    : TextoZEV::Falha(ZEV_ERRO_ARGUMENTO, std::string(oque) + " deve ser 0 ou 1");
}

int Gravar(const THandle &handle, const std::string &caminho, bool substituir, bool comprimir)
{
    // Checked before the key is loaded or the archive built, so a read-only handle does no work.
    if (handle.modo != 1)
        return TextoZEV::Falha(ZEV_ERRO_MODO, "o envelopador foi iniciado só para leitura");
    if (handle.componentes.empty())
        return TextoZEV::Falha(ZEV_ERRO_MODO, "o envelope não tem componentes");
    TChaveZEV chave;
    if (const int r = ChaveZEV::DaInstalacao(chave); r != ZEV_OK)
        return r;
    std::vector<TPropriedadeZEV> propriedades;
    // Taken from the map in name order. Montar receives them by value.
    for (const auto &[nome, p] : handle.propriedades)
        propriedades.push_back({nome, p.indice, p.valor});
    TBytesZEV arquivo;
    if (const int r = FormatoZEV::Montar(handle.componentes, std::move(propriedades), comprimir, chave.get(), arquivo);
        r != ZEV_OK)
        return r;
    return ArquivoZEV::GravarAtomico(ArquivoZEV::Resolver(handle.pasta, caminho), arquivo.data(), arquivo.size(),
                                     substituir);
}

std::u16string Descricao(const TConteudoZEV &conteudo)
{
    std::string texto;
    for (const TComponenteZEV &c : conteudo.componentes)
        texto += "componente\t" + c.nome + '\t' + std::to_string(c.dados.size()) + '\n';
    for (const TPropriedadeZEV &p : conteudo.propriedades)
        texto += "propriedade\t" + std::to_string(p.indice) + '\t' + TextoZEV::Escapar(p.nome) + '\t' +
                 TextoZEV::Escapar(p.valor) + '\n';
    return TextoZEV::Utf8ParaUtf16(texto);
}

} // namespace

extern "C" {

int IniciaEnvelopador(int modoInicio, const char16_t *pastaTrabalho)
{
    return Chamada([&] {
        std::string pasta;
        // Every argument is checked before the state changes, so a failed start keeps the previous
        // mode and folder. A second start affects only handles created after it.
        if (const int r = TextoNaoVazio(pastaTrabalho, "pasta de trabalho", pasta); r != ZEV_OK)
            return r;
        if (modoInicio != 0 && modoInicio != 1)
            return TextoZEV::Falha(ZEV_ERRO_ARGUMENTO, "modo de início desconhecido: " + std::to_string(modoInicio));
        if (!ArquivoZEV::PastaExiste(pasta))
            return TextoZEV::Falha(ZEV_ERRO_ARQUIVO, pasta + ": a pasta de trabalho não existe");
        TEstado &estado = Estado();
        estado.iniciado = true;
        estado.modo = modoInicio;
        estado.pasta = pasta;
        return static_cast<int>(ZEV_OK);
    });
}

int CriaEnvelopadorHandle(void)
{
    int numero = 0;
    // Chamada's code is discarded here; the caller sees 0 and reads the reason from
    // DescricaoUltimoErro.
    Chamada([&] {
        TEstado &estado = Estado();
        if (!estado.iniciado)
            return TextoZEV::Falha(ZEV_ERRO_HANDLE, "o envelopador não foi iniciado");
        auto handle = std::make_unique<THandle>();
        handle->modo = estado.modo;
        handle->pasta = estado.pasta;
        numero = estado.proximoHandle++;
        estado.handles.emplace(numero, std::move(handle));
        return static_cast<int>(ZEV_OK);
    });
    return numero;
}

void LiberaEnvelopadorHandle(int handle)
{
    Chamada([&] {
        // erase of an absent key does nothing, so unknown or repeated handles are harmless.
        Estado().handles.erase(handle);
        return static_cast<int>(ZEV_OK);
    });
}

int ValidaEnvelope(const char16_t *caminho)
{
    return Chamada([&] {
        TConteudoZEV conteudo;
        // Uses the global folder of the last start, not any handle's folder, and does not require
        // a start.
        return LerEnvelope(Estado().pasta, caminho, conteudo);
    });
}

int CarregaListaDeArquivos(int handle, const char16_t *caminho)
{
    return Chamada([&] {
        THandle *h = nullptr;
        TConteudoZEV conteudo;
        if (const int r = Localizar(handle, h); r != ZEV_OK)
            return r;
        if (const int r = LerEnvelope(h->pasta, caminho, conteudo); r != ZEV_OK)
            return r;
        // Only the component list is replaced; the handle's properties are left as they were.
        h->componentes = std::move(conteudo.componentes);
        return static_cast<int>(ZEV_OK);
    });
}

int CarregaDadosSelo(int handle, const char16_t *caminho)
{
    return Chamada([&] {
        THandle *h = nullptr;
        TConteudoZEV conteudo;
        if (const int r = Localizar(handle, h); r != ZEV_OK)
            return r;
        if (const int r = LerEnvelope(h->pasta, caminho, conteudo); r != ZEV_OK)
            return r;
        // The old properties are dropped first. If the file repeats a name, the later entry
        // overwrites the earlier one in the map.
        h->propriedades.clear();
        for (TPropriedadeZEV &p : conteudo.propriedades)
            h->propriedades[p.nome] = {p.indice, std::move(p.valor)};
        return static_cast<int>(ZEV_OK);
    });
}

int LeSeloDeEnvio(int handle, const char16_t *nome, int indice, char16_t **valor)
{
    // Set before the lock is taken, so *valor is NULL on every failure path.
    if (valor)
        *valor = nullptr;
    return Chamada([&] {
        THandle *h = nullptr;
        std::string chave;
        if (!valor)
            return TextoZEV::Falha(ZEV_ERRO_ARGUMENTO, "destino do valor ausente");
        if (const int r = Localizar(handle, h); r != ZEV_OK)
            return r;
        if (const int r = TextoNaoVazio(nome, "nome da propriedade", chave); r != ZEV_OK)
            return r;
        const auto it = h->propriedades.find(chave);
        // Index 0 matches the property whatever its stored index. A nonzero index must equal the
        // stored one.
        if (it == h->propriedades.end() || (indice != 0 && it->second.indice != indice))
            return TextoZEV::Falha(ZEV_ERRO_PROPRIEDADE,
                                   "o selo não tem a propriedade " + chave + " de índice " + std::to_string(indice));
        *valor = TextoZEV::Copia(TextoZEV::Utf8ParaUtf16(it->second.valor));
        return static_cast<int>(ZEV_OK);
    });
}

int EscreveSeloDeEnvio(int handle, const char16_t *nome, int indice, const char16_t *valor)
{
    return Chamada([&] {
        THandle *h = nullptr;
        std::string chave;
        std::string texto;
        if (const int r = Localizar(handle, h); r != ZEV_OK)
            return r;
        if (const int r = TextoNaoVazio(nome, "nome da propriedade", chave); r != ZEV_OK)
            return r;
        if (const int r = Texto(valor, "valor da propriedade", texto); r != ZEV_OK)
            return r;
        // Zero is allowed; only negative indexes are refused. The index is checked after the name
        // and value.
        if (indice < 0)
            return TextoZEV::Falha(ZEV_ERRO_ARGUMENTO, "índice negativo");
        h->propriedades[chave] = {indice, std::move(texto)};
        return static_cast<int>(ZEV_OK);
    });
}

int InsereArquivo(int handle, const char16_t *arquivo, int modo, const char16_t *texto)
{
    return Chamada([&] {
        THandle *h = nullptr;
        std::string caminho;
        if (const int r = Localizar(handle, h); r != ZEV_OK)
            return r;
        if (const int r = TextoNaoVazio(arquivo, "arquivo", caminho); r != ZEV_OK)
            return r;
        // Mode 5 needs no write permission, so read-only handles may extract.
        if (modo == 3)
            return Inserir(*h, caminho);
        if (modo == 5)
            return Extrair(*h, caminho, texto);
        return TextoZEV::Falha(ZEV_ERRO_ARGUMENTO, "modo de inserção desconhecido: " + std::to_string(modo));
    });
}

int AtualizaMudancasEmEnvelope(int handle, const char16_t *caminho, int opcao1, int opcao2, int opcao3)
{
    return Chamada([&] {
        THandle *h = nullptr;
        std::string destino;
        if (const int r = Localizar(handle, h); r != ZEV_OK)
            return r;
        // All three options are validated before anything else is done with them, even when
        // nothing will be written.
        for (const auto &[valor, oque] : {std::pair{opcao1, "opção 1"}, {opcao2, "opção 2"}, {opcao3, "opção 3"}})
            if (const int r = Opcao(valor, oque); r != ZEV_OK)
                return r;
        // Returns success without a path, so CAMINHO may be NULL when opcao2 is 0.
        if (opcao2 == 0)
            return static_cast<int>(ZEV_OK);
        if (const int r = TextoNaoVazio(caminho, "caminho do envelope", destino); r != ZEV_OK)
            return r;
        // opcao1 0 permits replacing an existing file, and opcao3 1 asks for compression.
        return Gravar(*h, destino, opcao1 == 0, opcao3 == 1);
    });
}

void LiberaTexto(char16_t *texto)
{
    // delete[] on NULL does nothing, which is what lets callers pass NULL.
    delete[] texto;
}

int DescreveEnvelope(const char16_t *caminho, char16_t **descricao)
{
    if (descricao)
        *descricao = nullptr;
    return Chamada([&] {
        std::string texto;
        TBytesZEV arquivo;
        TConteudoZEV conteudo;
        if (!descricao)
            return TextoZEV::Falha(ZEV_ERRO_ARGUMENTO, "destino da descrição ausente");
        if (const int r = TextoNaoVazio(caminho, "caminho do envelope", texto); r != ZEV_OK)
            return r;
        if (const int r = ArquivoZEV::Ler(ArquivoZEV::Resolver(Estado().pasta, texto), arquivo); r != ZEV_OK)
            return r;
        if (const int r = FormatoZEV::Ler(arquivo, conteudo); r != ZEV_OK)
            return r;
        *descricao = TextoZEV::Copia(Descricao(conteudo));
        return FormatoZEV::Verificar(arquivo, conteudo);
    });
}

const char16_t *DescricaoUltimoErro(void)
{
    // Reads the calling thread's buffer, so the reason belongs to this thread's last call.
    return TextoZEV::UltimaFalha();
}

} // extern "C"
