/*
 * Builds the envelope operations the rest of the program uses on top of the sealing wrapper, plus
 * a CMS signature check done with OpenSSL. Each public function clears the process-wide last code
 * and reason, creates a fresh TEnvelopadorZEV, sets its path and options, and runs a fixed
 * sequence of calls through Selar or Abrir. The first failing call sets the code through Falhar
 * and ends the sequence. Callers learn why false came back only through UltimoCodigoEnvelope and
 * UltimoMotivoEnvelope, which read the shared pair under the same mutex that guards its writes.
 */
#include "unEnvelope.h"

#include "unEnvelopadorZEV.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509.h>

namespace
{

// The last code is process-wide: the worker thread seals, the window reads the outcome.
QMutex g_mutex;
QString g_codigo;
QString g_motivo;

void DefinirUltimo(const QString &codigo, const QString &motivo)
{
    const QMutexLocker trava(&g_mutex);
    g_codigo = codigo;
    g_motivo = motivo;
}

bool Falhar(const QString &codigo, const QString &motivo)
{
    // Returns false so that callers can write return Falhar(...) directly.
    DefinirUltimo(codigo, motivo);
    return false;
}

// A failed call: a missing library or function is 1147, any other failure takes the step's code.
bool Falhar(const TResultadoZEV &chamada, const char *codigoPasso)
{
    // For example, a library error inside InserirArquivo yields 0489, while a missing
    // InsereArquivo export, recorded as -1, yields 1147.
    const QString codigo =
        chamada.ResultadoBiblioteca() == -1 ? QStringLiteral("1147") : QString::fromLatin1(codigoPasso);
    return Falhar(codigo, chamada.Motivo());
}

// Deletes the component files when the operation ends, however it ends.
class TApagaComponentes
{
public:
    // The list is copied, so the deletion does not depend on the caller's list still existing.
    TApagaComponentes(const QString &pasta, const QStringList &nomes) : m_pasta(pasta), m_nomes(nomes) {}
    ~TApagaComponentes()
    {
        // Empty names are skipped, since they name no file in the folder.
        for (const QString &nome : m_nomes)
            if (!nome.isEmpty())
                QFile::remove(m_pasta.filePath(nome));
    }
    TApagaComponentes(const TApagaComponentes &) = delete;
    TApagaComponentes &operator=(const TApagaComponentes &) = delete;

private:
    QDir m_pasta;
    QStringList m_nomes;
};

bool Selar(TEnvelopadorZEV &envelopador, const QString &pasta, const TParesEnvelope &pares,
           const QStringList &componentes)
{
    // Whether the library is missing or a start call fails, the code is 1147.
    if (!envelopador.Iniciar() || !envelopador.CriarHandle())
        return Falhar(envelopador, "1147");
    TArquivosZEV &arquivos = envelopador.Arquivos();
    arquivos.Pasta = pasta;
    // NomeArquivo is updated on each pass, so after the loop it holds the last component. With
    // components "dados" then "extra", "extra" becomes the content file name written to the seal.
    for (const QString &nome : componentes) {
        arquivos.NomeArquivo = nome;
        if (!arquivos.InserirArquivo(QDir(pasta).filePath(nome)))
            return Falhar(arquivos, "0489");
    }
    TSeloZEV &selo = envelopador.Selo();
    // The seal path is the full envelope path, folder joined with the envelope name.
    selo.Caminho = envelopador.CaminhoEnvelope();
    selo.NivelRequerido = QStringLiteral("2");
    // The level and the content file name both take index 0.
    if (!selo.EscreverCampo(QLatin1String(PropriedadeNivelRequerido), 0, selo.NivelRequerido) ||
        !selo.EscreverCampo(QLatin1String(PropriedadeArquivoConteudo), 0, arquivos.NomeArquivo))
        return Falhar(selo, "0490");
    // With two pairs, they get indices 1 and 2, each key prefixed with PrefixoCampoNegocio.
    int indice = PrimeiroIndicePar;
    for (const auto &[chave, valor] : pares)
        if (!selo.EscreverCampo(QLatin1String(PrefixoCampoNegocio) + chave, indice++, valor))
            return Falhar(selo, "0490");
    // The envelope is written only after every insert and property succeeded; any earlier failure
    // returns without writing.
    if (!envelopador.GravarMudancas())
        return Falhar(envelopador, "0491");
    return true;
}

// An empty component takes the content file the seal names, and hands its name back.
bool Abrir(TEnvelopadorZEV &envelopador, const QString &caminho, const QString &esperado, QString &componente,
           const QString &destino)
{
    // A missing library is 1147; an envelope that cannot be started on (a missing folder) is one
    // that cannot be opened.
    if (!envelopador.Iniciar() || !envelopador.CriarHandle())
        return Falhar(envelopador, "0488");
    // Validation comes before any list or seal data is read, so an invalid envelope yields 0488
    // with nothing extracted.
    if (!envelopador.Validar())
        return Falhar(envelopador, "0488");
    TArquivosZEV &arquivos = envelopador.Arquivos();
    arquivos.Pasta = destino;
    if (!arquivos.CarregarLista(caminho))
        return Falhar(arquivos, "0488");
    TSeloZEV &selo = envelopador.Selo();
    selo.Caminho = caminho;
    if (!selo.CarregarDados())
        return Falhar(selo, "0488");
    // An empty nra is refused even though no other check fails. For example, expected "A1" with no
    // nra in the seal gives a reason that quotes both values.
    if (!esperado.isEmpty()) {
        QString nra;
        if (!selo.LerCampo(QLatin1String(PrefixoCampoNegocio) + QLatin1String("nra"), 0, nra))
            return Falhar(selo, "0488");
        if (nra.isEmpty() || nra != esperado)
            return Falhar(QStringLiteral("0488"),
                          QStringLiteral("o envelope é do arquivo \"%1\", não do esperado \"%2\"").arg(nra, esperado));
    }
    if (componente.isEmpty()) {
        if (!selo.LerCampo(QLatin1String(PropriedadeArquivoConteudo), 0, componente))
            return Falhar(selo, "0488");
        // The name goes into a folder of ours: a name with a folder in it is not one we wrote.
        if (componente.isEmpty() || QFileInfo(componente).fileName() != componente)
            return Falhar(QStringLiteral("0488"), QStringLiteral("o envelope não nomeia seu arquivo de conteúdo"));
    }
    // The name is set before extracting, whether it came from the caller or from the seal.
    arquivos.NomeArquivo = componente;
    if (!arquivos.ExtrairArquivo(componente, destino))
        return Falhar(arquivos, "0489");
    // With all options at 0 this is only the closing update. If it fails, the extracted file is
    // removed, so a failed open leaves no component behind.
    if (!envelopador.GravarMudancas()) {
        QFile::remove(QDir(destino).filePath(componente));
        return Falhar(envelopador, "0490");
    }
    return true;
}

bool Extrair(const QString &caminhoEnvelope, const QString &identificadorEsperado, QString &componente,
             const QString &pastaDestino)
{
    // Cleared first, so a success leaves an empty code and reason.
    DefinirUltimo(QString(), QString());
    TEnvelopadorZEV envelopador;
    // NomeArquivo stays empty, so CaminhoEnvelope is this path itself.
    envelopador.Caminho = caminhoEnvelope;
    envelopador.Opcao3 = 0;
    envelopador.Opcao2 = 0;
    envelopador.Opcao1 = 0;
    // The work folder is the envelope's own folder, as an absolute path.
    envelopador.PastaTrabalho = QFileInfo(caminhoEnvelope).absolutePath();
    envelopador.ModoInicio = 1;
    return Abrir(envelopador, caminhoEnvelope, identificadorEsperado, componente, pastaDestino);
}

// Adapts an OpenSSL free function to unique_ptr, so every object is freed on each return path.
template <typename T, void (*Libera)(T *)> struct TLiberaSsl {
    void operator()(T *p) const { Libera(p); }
};
using TBio = std::unique_ptr<BIO, TLiberaSsl<BIO, BIO_free_all>>;
using TCms = std::unique_ptr<CMS_ContentInfo, TLiberaSsl<CMS_ContentInfo, CMS_ContentInfo_free>>;
using TLoja = std::unique_ptr<X509_STORE, TLiberaSsl<X509_STORE, X509_STORE_free>>;

// Why the message does not hold, or empty when it does.
QString MotivoAssinatura(const QString &mensagem)
{
    // Spaces and line breaks are removed, so base64 wrapped over lines still decodes.
    QByteArray base64 = mensagem.toLatin1();
    base64.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const auto decodificada = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    // A character outside Latin-1 becomes "?", which the decoder refuses.
    if (!decodificada || decodificada.decoded.isEmpty())
        return QStringLiteral("a mensagem assinada não está em base64");
    const QByteArray &der = decodificada.decoded;
    // The BIO reads der in place. der is declared before it and so outlives it; a null BIO leaves
    // cms null, which is reported as not being CMS.
    TBio entrada(BIO_new_mem_buf(der.constData(), static_cast<int>(der.size())));
    TCms cms(entrada ? d2i_CMS_bio(entrada.get(), nullptr) : nullptr);
    if (!cms)
        return QStringLiteral("a mensagem não é uma mensagem CMS");
    // Only signedData is accepted; other CMS types are refused before verification.
    if (OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
        return QStringLiteral("a mensagem não é uma mensagem assinada");
    // A detached message would need its content supplied separately, and none is given here.
    if (CMS_is_detached(cms.get()))
        return QStringLiteral("a mensagem não traz o conteúdo assinado");
    STACK_OF(CMS_SignerInfo) *assinantes = CMS_get0_SignerInfos(cms.get());
    if (!assinantes || sk_CMS_SignerInfo_num(assinantes) <= 0)
        return QStringLiteral("a mensagem não tem assinante");
    // Only the signature is checked: no chain of trust is asked of the signer's certificate.
    TLoja loja(X509_STORE_new());
    // The verified content is written into this memory BIO; CMS_BINARY turns off text-mode
    // conversion of the content during verification.
    TBio conteudo(BIO_new(BIO_s_mem()));
    // CMS_verify returns 1 only on success. Any other value, or a failed allocation of the store
    // or the BIO, gives the same reason.
    if (!loja || !conteudo ||
        CMS_verify(cms.get(), nullptr, loja.get(), nullptr, conteudo.get(), CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY) !=
            1)
        return QStringLiteral("a assinatura não confere");
    return QString();
}

} // namespace

bool CriarEnvelope(const QString &pasta, const QString &nomeEnvelope, const TParesEnvelope &pares,
                   const QStringList &componentes)
{
    DefinirUltimo(QString(), QString());
    // Built before any check, so the components are deleted on every return, including the two
    // early refusals.
    const TApagaComponentes apagar(pasta, componentes);
    if (componentes.isEmpty())
        return Falhar(QStringLiteral("0489"), QStringLiteral("nenhum componente para o envelope"));
    // The clean-up of the components would take the envelope with them.
    if (componentes.contains(nomeEnvelope))
        return Falhar(QStringLiteral("0489"),
                      QStringLiteral("o envelope tem o nome de um componente: ") + nomeEnvelope);
    TEnvelopadorZEV envelopador;
    envelopador.Caminho = pasta;
    envelopador.NomeArquivo = nomeEnvelope;
    envelopador.ModoInicio = 1;
    envelopador.PastaTrabalho = pasta;
    // Compress the components, write the envelope, and allow an existing one to be replaced.
    envelopador.Opcao3 = 1;
    envelopador.Opcao2 = 1;
    envelopador.Opcao1 = 0;
    return Selar(envelopador, pasta, pares, componentes);
}

bool AbrirEnvelope(const QString &pasta, const QString &nomeEnvelope, const QString &identificadorEsperado,
                   const QString &componente)
{
    // The destination is the envelope's own folder.
    return ExtrairDoEnvelope(QDir(pasta).filePath(nomeEnvelope), identificadorEsperado, componente, pasta);
}

bool ExtrairDoEnvelope(const QString &caminhoEnvelope, const QString &identificadorEsperado, const QString &componente,
                       const QString &pastaDestino)
{
    // Extrair takes a modifiable name. If componente is empty, Abrir fills this copy from the seal
    // and the name is then dropped.
    QString nome = componente;
    return Extrair(caminhoEnvelope, identificadorEsperado, nome, pastaDestino);
}

QString ExtrairConteudoEnvelope(const QString &caminhoEnvelope, const QString &pastaDestino)
{
    QString nome;
    // An empty name makes Abrir read the content file name from the seal; with no expected
    // identifier, nra is not checked.
    if (!Extrair(caminhoEnvelope, QString(), nome, pastaDestino))
        return QString();
    return QDir(pastaDestino).filePath(nome);
}

bool VerificarAssinatura(const QString &mensagemAssinada)
{
    DefinirUltimo(QString(), QString());
    const QString motivo = MotivoAssinatura(mensagemAssinada);
    // Clears this thread's OpenSSL error queue whatever the outcome, so errors left by a refused
    // message do not linger.
    ERR_clear_error();
    return motivo.isEmpty() ? true : Falhar(QStringLiteral("0491"), motivo);
}

QString UltimoCodigoEnvelope()
{
    // Returns a copy taken under the lock, consistent with the last DefinirUltimo.
    const QMutexLocker trava(&g_mutex);
    return g_codigo;
}

QString UltimoMotivoEnvelope()
{
    const QMutexLocker trava(&g_mutex);
    return g_motivo;
}
