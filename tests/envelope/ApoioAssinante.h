#pragma once

// A signer made on the spot, for the signed messages of the tests (protocol receipts).
#include <QByteArray>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

template <typename T, void (*Libera)(T *)> struct TLibera {
    void operator()(T *p) const { Libera(p); }
};
using TChave = std::unique_ptr<EVP_PKEY, TLibera<EVP_PKEY, EVP_PKEY_free>>;
using TCertificado = std::unique_ptr<X509, TLibera<X509, X509_free>>;
using TBio = std::unique_ptr<BIO, TLibera<BIO, BIO_free_all>>;
using TCms = std::unique_ptr<CMS_ContentInfo, TLibera<CMS_ContentInfo, CMS_ContentInfo_free>>;

// A signer made on the spot: a P-256 key and its self-signed certificate, valid between the two
// offsets in days from now.
struct TAssinante {
    TChave chave;
    TCertificado certificado;

    TAssinante(long inicioDias, long fimDias)
        : chave(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")), certificado(X509_new())
    {
        X509 *c = certificado.get();
        X509_set_version(c, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
        X509_gmtime_adj(X509_getm_notBefore(c), inicioDias * 86400);
        X509_gmtime_adj(X509_getm_notAfter(c), fimDias * 86400);
        X509_NAME *nome = X509_get_subject_name(c);
        X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("NOLVA Protocolo"),
                                   -1, -1, 0);
        X509_set_issuer_name(c, nome);
        X509_set_pubkey(c, chave.get());
        X509_sign(c, chave.get(), EVP_sha256());
    }

    // The DER of a CMS signed message over CONTEUDO.
    QByteArray Assinar(const QByteArray &conteudo, unsigned int flags = CMS_BINARY) const
    {
        TBio entrada(BIO_new_mem_buf(conteudo.constData(), static_cast<int>(conteudo.size())));
        TCms cms(CMS_sign(certificado.get(), chave.get(), nullptr, entrada.get(), flags));
        if (!cms)
            return QByteArray();
        TBio saida(BIO_new(BIO_s_mem()));
        i2d_CMS_bio(saida.get(), cms.get());
        char *dados = nullptr;
        const long tamanho = BIO_get_mem_data(saida.get(), &dados);
        return QByteArray(dados, tamanho);
    }
};
