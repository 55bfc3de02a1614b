#pragma once

#include "unArquivoZEV.h"
#include "unChaveZEV.h"

#include <string>
#include <vector>

struct TComponenteZEV {
    std::string nome; // UTF-8, a bare file name
    TBytesZEV dados;
};

struct TPropriedadeZEV {
    std::string nome; // UTF-8
    int indice = 0;
    std::string valor; // UTF-8
};

// What an envelope holds: its components in archive order, its seal properties in file order
// (index, then name) and the public key that sealed it.
struct TConteudoZEV {
    std::vector<TComponenteZEV> componentes;
    std::vector<TPropriedadeZEV> propriedades;
    std::string chavePublica;
};

// The envelope format: a zip of the components, the seal member and the public key member, signed
// in the archive comment (see zevselo.h).
namespace FormatoZEV
{

// A name a component may have: not empty, no folder, no control character, valid UTF-8.
bool NomeDeComponenteValido(const std::string &nome);
// Properties in the order the seal member and the signature take them.
void Ordenar(std::vector<TPropriedadeZEV> &propriedades);

// Reads the archive's structure and content; ZEV_ERRO_FORMATO when it is not an envelope.
int Ler(const TBytesZEV &arquivo, TConteudoZEV &conteudo);
// Checks the seal of an archive Ler accepted: ZEV_ERRO_SELO when it does not hold.
int Verificar(const TBytesZEV &arquivo, const TConteudoZEV &conteudo);
// Ler, then Verificar.
int LerVerificado(const TBytesZEV &arquivo, TConteudoZEV &conteudo);
// A sealed envelope of the components and properties (the public key member is taken from CHAVE).
int Montar(const std::vector<TComponenteZEV> &componentes, std::vector<TPropriedadeZEV> propriedades, bool comprimir,
           EVP_PKEY *chave, TBytesZEV &arquivo);

} // namespace FormatoZEV
