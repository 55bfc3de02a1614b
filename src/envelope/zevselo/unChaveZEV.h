#pragma once

#include "unArquivoZEV.h"

#include <memory>
#include <openssl/evp.h>
#include <string>

struct TLiberaChaveZEV {
    void operator()(EVP_PKEY *chave) const { EVP_PKEY_free(chave); }
};
using TChaveZEV = std::shared_ptr<EVP_PKEY>;

// The Ed25519 key pair of the installation and the signatures made and checked with it.
namespace ChaveZEV
{

// "ZEVSelo" beside this library's own file.
std::string Pasta();
// The installation's private key, read from its file or, on the first use, created there.
int DaInstalacao(TChaveZEV &chave);
// The public half as a PEM text, the form the envelope carries.
int PublicaPem(EVP_PKEY *chave, std::string &pem);
int Assinar(EVP_PKEY *chave, const TBytesZEV &mensagem, TBytesZEV &assinatura);
// ZEV_OK when ASSINATURA is the signature of MENSAGEM by the Ed25519 key of the PEM text.
int Verificar(const std::string &pemPublica, const TBytesZEV &mensagem, const TBytesZEV &assinatura);

} // namespace ChaveZEV
