/*
 * Checks the signature verifier against CMS messages made on the spot by TAssinante: a valid
 * attached signature, the same message broken into lines, one from an expired certificate, and
 * copies whose content, signature or form is spoiled. Each case hands base64 text to
 * VerificarAssinatura and expects its verdict, with UltimoCodigoEnvelope empty when the message is
 * accepted and 0491 whenever it is refused.
 */
#include "ApoioAssinante.h"
#include "ApoioEnvelope.h"

#include "unEnvelope.h"

#include <openssl/cms.h>

namespace
{

// The content signed in every case; its protocol number is the anchor that conteudoAlterado
// searches for in the DER.
const QByteArray Recibo = QByteArray("<recibo>protocolo 2024000123 do arquivo 20240701123456</recibo>");

class Assinatura : public TTesteEnvelope
{
};

// The signature alone is checked: a self-signed or expired certificate does not matter, the bytes do.
TEST_F(Assinatura, MensagemAssinada)
{
    // Two signers with separate keys: the first is valid from yesterday for a year; the second's
    // validity began 30 days ago and ended yesterday.
    const TAssinante assinante(-1, 365);
    const TAssinante expirado(-30, -1);
    const QByteArray der = assinante.Assinar(Recibo);
    ASSERT_FALSE(der.isEmpty());
    ASSERT_TRUE(der.contains(Recibo)); // not detached: the content travels inside

    const auto base64 = [](const QByteArray &dados) { return QString::fromLatin1(dados.toBase64()); };
    const auto conteudoAlterado = [&] {
        QByteArray d = der;
        // The receipt's offset in the DER plus the number's offset in the receipt points at the
        // number's first digit, '2', which becomes '9'; the DER stays well formed and only the
        // signed bytes differ.
        const qsizetype i = d.indexOf(Recibo) + Recibo.indexOf("2024000123");
        d[i] = '9';
        return d;
    };
    const auto assinaturaAlterada = [&] {
        QByteArray d = der;
        // Flips one bit three bytes from the end of the DER, far from the embedded content.
        d[d.size() - 3] = static_cast<char>(d[d.size() - 3] ^ 0x10);
        return d;
    };
    // Base64 as it comes in an XML element: in lines of 64 characters.
    QString emLinhas;
    const QString inteiro = base64(der);
    // Cuts the base64 into 64-character pieces, each ending in CR LF, so the verifier must skip
    // the line breaks.
    for (qsizetype i = 0; i < inteiro.size(); i += 64)
        emLinhas += inteiro.mid(i, 64) + QStringLiteral("\r\n");

    struct TCaso {
        const char *nome;
        QString mensagem;
        bool valida;
    };
    const QVector<TCaso> casos = {
        {"assinada", base64(der), true},
        {"em linhas", emLinhas, true},
        {"certificado expirado", base64(expirado.Assinar(Recibo)), true},
        {"conteúdo alterado", base64(conteudoAlterado()), false},
        {"assinatura alterada", base64(assinaturaAlterada()), false},
        {"assinatura separada do conteúdo", base64(assinante.Assinar(Recibo, CMS_BINARY | CMS_DETACHED)), false},
        {"truncada", base64(der.left(der.size() / 2)), false},
        {"bytes que não são CMS", base64(Binario(500)), false},
        {"texto que não é base64", QStringLiteral("isto não é uma assinatura!"), false},
        {"vazia", QString(), false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(VerificarAssinatura(caso.mensagem), caso.valida) << UltimoMotivoEnvelope().toStdString();
        EXPECT_EQ(UltimoCodigoEnvelope(), caso.valida ? QString() : QStringLiteral("0491"));
    }
}

} // namespace
