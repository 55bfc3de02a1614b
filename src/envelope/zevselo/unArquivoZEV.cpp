/*
 * File helpers for the sealing library, built on POSIX calls: joining and splitting paths on '/',
 * existence checks, a whole-file read capped at TamanhoMaximo, and a write that goes through a
 * temporary file. Each failure returns the value of TextoZEV::Falha, built from a ZEV_ERRO_ code
 * and a reason. TDescritor closes the descriptor on every early return.
 */
#include "unArquivoZEV.h"

#include "unTextoZEV.h"
#include "zevselo.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArquivoZEV
{

namespace
{

std::string ErroSistema(int erro)
{
    // Turns errno into the reason text: three common cases get their own wording, and any other
    // goes through strerror.
    switch (erro) {
    case ENOENT:
        return "o arquivo não existe";
    case EACCES:
        return "sem permissão de acesso";
    case EISDIR:
        return "é uma pasta";
    default:
        return std::strerror(erro);
    }
}

// Closes a descriptor when it goes out of scope.
struct TDescritor {
    int fd = -1;
    ~TDescritor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool GravarTudo(int fd, const unsigned char *dados, std::size_t tamanho)
{
    // Loops because write may store fewer bytes than asked. EINTR retries, while a zero or failing
    // write stops with false and leaves errno as the call set it.
    while (tamanho > 0) {
        const ssize_t n = ::write(fd, dados, tamanho);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        dados += n;
        tamanho -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string Resolver(const std::string &pasta, const std::string &caminho)
{
    // Example: pasta "a/" or "a" with "x" both give "a/x", while "/x" or an empty pasta returns
    // caminho unchanged.
    if (caminho.empty() || caminho.front() == '/' || pasta.empty())
        return caminho;
    return pasta.back() == '/' ? pasta + caminho : pasta + '/' + caminho;
}

std::string NomeDoArquivo(const std::string &caminho)
{
    const auto barra = caminho.find_last_of('/');
    return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

std::string PastaDoArquivo(const std::string &caminho)
{
    // Example: "a/b/c" gives "a/b", "/c" gives "/" and "c" gives ".". PastaExiste uses stat, so a
    // link to a folder counts as one.
    const auto barra = caminho.find_last_of('/');
    if (barra == std::string::npos)
        return ".";
    return barra == 0 ? "/" : caminho.substr(0, barra);
}

bool PastaExiste(const std::string &caminho)
{
    struct stat info {
    };
    return !caminho.empty() && ::stat(caminho.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Existe(const std::string &caminho)
{
    struct stat info {
    };
    // lstat is used, so a symbolic link counts as existing even when its target is gone.
    return !caminho.empty() && ::lstat(caminho.c_str(), &info) == 0;
}

int Ler(const std::string &caminho, TBytesZEV &dados)
{
    dados.clear();
    if (caminho.empty())
        return TextoZEV::Falha(ZEV_ERRO_ARGUMENTO, "caminho vazio");
    TDescritor arquivo;
    arquivo.fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (arquivo.fd < 0)
        return TextoZEV::Falha(ZEV_ERRO_ARQUIVO, caminho + ": " + ErroSistema(errno));
    struct stat info {
    };
    // fstat on the open descriptor checks the very file being read, refusing folders, devices and
    // pipes before the buffer is sized.
    if (::fstat(arquivo.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return TextoZEV::Falha(ZEV_ERRO_ARQUIVO, caminho + ": não é um arquivo comum");
    if (static_cast<std::size_t>(info.st_size) > TamanhoMaximo)
        return TextoZEV::Falha(ZEV_ERRO_ARQUIVO, caminho + ": arquivo grande demais");
    // The buffer is sized from st_size. A file that grows while being read is cut at that size,
    // and one that shrinks keeps only the bytes read.
    dados.resize(static_cast<std::size_t>(info.st_size));
    std::size_t lidos = 0;
    while (lidos < dados.size()) {
        const ssize_t n = ::read(arquivo.fd, dados.data() + lidos, dados.size() - lidos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return TextoZEV::Falha(ZEV_ERRO_ARQUIVO, caminho + ": " + ErroSistema(errno));
        if (n == 0)
            break; // the file shrank while read: keep what is there
        lidos += static_cast<std::size_t>(n);
    }
    dados.resize(lidos);
    return ZEV_OK;
}

int GravarAtomico(const std::string &caminho, const unsigned char *dados, std::size_t tamanho, bool substituir,
                  int modo)
{
    if (caminho.empty())
        return TextoZEV::Falha(ZEV_ERRO_ARGUMENTO, "caminho vazio");
    const std::string pasta = PastaDoArquivo(caminho);
    if (!PastaExiste(pasta))
        return TextoZEV::Falha(ZEV_ERRO_GRAVACAO, pasta + ": a pasta não existe");
    if (!substituir && Existe(caminho))
        return TextoZEV::Falha(ZEV_ERRO_GRAVACAO, caminho + ": o arquivo já existe");
    // The process id plus a counter shared by all threads make each temporary name distinct.
    // O_EXCL fails on a name already present, and only that EEXIST case tries again, with up to
    // 100 names.
    static std::atomic<unsigned> contador{0};
    std::string temporario;
    TDescritor arquivo;
    for (int tentativa = 0; tentativa < 100 && arquivo.fd < 0; ++tentativa) {
        temporario = pasta + "/." + NomeDoArquivo(caminho) + ".zev" + std::to_string(::getpid()) + '-' +
                     std::to_string(contador++);
        arquivo.fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
        if (arquivo.fd < 0 && errno != EEXIST)
            break;
    }
    if (arquivo.fd < 0)
        return TextoZEV::Falha(ZEV_ERRO_GRAVACAO, caminho + ": " + ErroSistema(errno));
    // fsync runs before the rename or link, so the bytes are on disk before the name points at
    // them. errno is saved first because close may change it.
    const bool gravado = GravarTudo(arquivo.fd, dados, tamanho) && ::fsync(arquivo.fd) == 0;
    const int erroGravacao = errno;
    ::close(arquivo.fd);
    arquivo.fd = -1;
    if (!gravado) {
        ::unlink(temporario.c_str());
        return TextoZEV::Falha(ZEV_ERRO_GRAVACAO, caminho + ": " + ErroSistema(erroGravacao));
    }
    // Without replacement, link() refuses an existing name even when it appeared meanwhile.
    const int resultado =
        substituir ? ::rename(temporario.c_str(), caminho.c_str()) : ::link(temporario.c_str(), caminho.c_str());
    const int erroNome = errno;
    // With substituir, rename has already moved the temporary away. With link, the temporary is a
    // second name and is removed whether or not the link succeeded.
    if (resultado != 0 || !substituir)
        ::unlink(temporario.c_str());
    if (resultado != 0)
        return TextoZEV::Falha(ZEV_ERRO_GRAVACAO, caminho + ": " + ErroSistema(erroNome));
    return ZEV_OK;
}

} // namespace ArquivoZEV
