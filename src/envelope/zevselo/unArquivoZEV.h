#pragma once

#include <cstddef>
#include <string>
#include <vector>

using TBytesZEV = std::vector<unsigned char>;

// Files as the library reads and writes them; each failure returns a ZEV_ERRO_ code with its
// reason recorded.
namespace ArquivoZEV
{

// The largest file the library reads whole (an envelope or a component).
inline constexpr std::size_t TamanhoMaximo = std::size_t(256) << 20;

// CAMINHO when absolute or when there is no folder, otherwise FOLDER/CAMINHO.
std::string Resolver(const std::string &pasta, const std::string &caminho);
std::string NomeDoArquivo(const std::string &caminho);
std::string PastaDoArquivo(const std::string &caminho);
bool PastaExiste(const std::string &caminho);
bool Existe(const std::string &caminho);

int Ler(const std::string &caminho, TBytesZEV &dados);
// Writes through a temporary file in the same folder renamed over CAMINHO, so the file appears
// whole or not at all; with substituir false an existing file is refused.
int GravarAtomico(const std::string &caminho, const unsigned char *dados, std::size_t tamanho, bool substituir,
                  int modo = 0666);

} // namespace ArquivoZEV
