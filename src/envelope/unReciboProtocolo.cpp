/*
 * Reads a signed XML protocol receipt, checks its signature, and stores the protocol against the
 * file it names, optionally restoring that file's guides from an envelope first. Ler fills
 * Identificador, Protocolo, DataProtocolo and ArquivoGuias from the receipt's footer and body, and
 * Aplicar and ImportarGuias work from those fields. Each refusal goes through Recusar, leaving a
 * code in Mensagem and the reason in Motivo. Aplicar also returns a TSituacao that tells apart a
 * stored protocol, a file without guides, and a refusal.
 */
#include "unReciboProtocolo.h"

#include "unEnvelope.h"
#include "unProtocolo.h"
#include "unTBackup.h"
#include "unTDBUtils.h"
#include "unTGuiaEmpresa.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{

// Names both the table to restore and, with ".txt", the component taken out of the guides
// envelope.
const QString kTabelaGuias = QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA");

// The text of the element's child, trimmed; empty when there is none.
QString TextoFilho(const QDomElement &pai, const char *nome)
{
    // A missing parent or child is a null element whose text is empty, so absent fields read as
    // empty.
    return pai.firstChildElement(QLatin1String(nome)).text().trimmed();
}

// The receipt's date as the bank writes it, with or without time; invalid when unreadable.
QDateTime LerData(const QString &texto)
{
    QDateTime data = QDateTime::fromString(texto, Qt::ISODate);
    // ISO is tried first, then each format in order until one parses. A day-first text with hours
    // and minutes but no seconds fails ISO and the first format, and matches the second.
    for (const char *formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "yyyy-MM-dd"}) {
        if (data.isValid())
            break;
        data = QDateTime::fromString(texto, QLatin1String(formato));
    }
    return data;
}

} // namespace

// Returns false so that callers can return it directly.
bool TReciboProtocolo::Recusar(const QString &codigo, const QString &motivo)
{
    Mensagem = codigo;
    Motivo = motivo;
    return false;
}

bool TReciboProtocolo::Ler(const QString &caminho)
{
    Mensagem.clear();
    Motivo.clear();
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return Recusar(QStringLiteral("0385"), QStringLiteral("o recibo não pode ser lido: ") + caminho);
    // A receipt is a few kilobytes: a large file is not one, and is not parsed into memory.
    constexpr qint64 tamanhoMaximo = 1 << 20;
    // The limit is 1 << 20, that is 1,048,576 bytes.
    if (arquivo.size() > tamanhoMaximo)
        return Recusar(QStringLiteral("0385"), QStringLiteral("o recibo é grande demais: ") + caminho);
    QDomDocument documento;
    QString erro;
    if (!documento.setContent(&arquivo, &erro))
        return Recusar(QStringLiteral("0385"), QStringLiteral("o recibo não é um XML válido: ") + erro);
    const QDomElement raiz = documento.documentElement();
    const QDomElement rodape = raiz.firstChildElement(QStringLiteral("footer"));
    Assinatura = TextoFilho(rodape, "signature");
    Identificador = TextoFilho(rodape, "content_id");
    Protocolo = TextoFilho(rodape, "protocol_id");
    const QString data = TextoFilho(rodape, "protocol_date");
    const QString info = TextoFilho(raiz.firstChildElement(QStringLiteral("body")), "info");
    // A relative info name resolves against the receipt's own folder.
    ArquivoGuias = info.isEmpty() ? QString() : QFileInfo(caminho).dir().absoluteFilePath(info);
    if (Assinatura.isEmpty() || Identificador.isEmpty() || Protocolo.isEmpty())
        return Recusar(QStringLiteral("0385"),
                       QStringLiteral("faltam a assinatura, a identificação do arquivo ou a do protocolo"));
    // An absent date leaves DataVazia; only a date that is present but unreadable refuses.
    DataProtocolo = DataVazia;
    if (!data.isEmpty()) {
        const QDateTime quando = LerData(data);
        if (!quando.isValid())
            return Recusar(QStringLiteral("0385"), QStringLiteral("data do protocolo ilegível: ") + data);
        DataProtocolo = Datas::DeQDateTime(quando);
    }
    // The signature is checked only after the required fields are present; its code and reason
    // come from the envelope module.
    if (!VerificarAssinatura(Assinatura))
        return Recusar(UltimoCodigoEnvelope(), UltimoMotivoEnvelope());
    return true;
}

TReciboProtocolo::TSituacao TReciboProtocolo::Aplicar()
{
    Mensagem.clear();
    Motivo.clear();
    TGuiaEmpresa guias;
    guias.Arquivo = Identificador;
    // false with an empty Mensagem means no guides were found; with a message, it means the read
    // failed.
    const bool temGuias = guias.LocalizarPorArquivo();
    if (!temGuias && !guias.Mensagem.isEmpty()) {
        Recusar(QStringLiteral("0486"),
                QStringLiteral("as guias do arquivo não podem ser lidas (%1)").arg(guias.Mensagem));
        return TSituacao::Recusado;
    }
    TProtocolo protocolo;
    const bool registrado = protocolo.Localizar(Identificador);
    // 0348 means not registered, which is not a read failure here.
    if (!registrado && protocolo.Mensagem != QStringLiteral("0348")) {
        Recusar(QStringLiteral("0487"), QStringLiteral("o protocolo não pode ser lido (%1)").arg(protocolo.Mensagem));
        return TSituacao::Recusado;
    }
    // Read errors are reported before the no-guides outcome, so SemGuias means both lookups ran
    // cleanly.
    if (!temGuias)
        return TSituacao::SemGuias;
    if (!registrado) {
        Recusar(QStringLiteral("0487"), QStringLiteral("o arquivo não está registrado"));
        return TSituacao::Recusado;
    }
    // With exigirRegistro true, a 0348 from the write refuses.
    return GravarProtocolo(true) ? TSituacao::Protocolado : TSituacao::Recusado;
}

bool TReciboProtocolo::GravarProtocolo(bool exigirRegistro)
{
    TProtocolo protocolo;
    protocolo.Identificador = Identificador;
    if (protocolo.GravarProtocolo(Protocolo, DataProtocolo))
        return true;
    // Only ImportarGuias passes false here.
    if (!exigirRegistro && protocolo.Mensagem == QStringLiteral("0348"))
        return true; // guides of a file this database never registered: nothing to store them on
    return Recusar(protocolo.Mensagem, QStringLiteral("o protocolo não pode ser gravado"));
}

bool TReciboProtocolo::ImportarGuias(const QString &arquivoGuias)
{
    Mensagem.clear();
    Motivo.clear();
    ProtocoloGravado = false;
    // The temporary folder and the extracted file in it are removed when pasta goes out of scope.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        return Recusar(QStringLiteral("0489"), pasta.errorString());
    const QString componente = kTabelaGuias + QStringLiteral(".txt");
    // Identificador is the expected nra, so an envelope of another file is refused with 0488.
    if (!ExtrairDoEnvelope(QFileInfo(arquivoGuias).absoluteFilePath(), Identificador, componente, pasta.path()))
        return Recusar(UltimoCodigoEnvelope(), UltimoMotivoEnvelope());
    // Rows of any other file make the restore refuse the whole table file.
    TBackup restauracao(kTabelaGuias,
                        QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") + TUtilitarios::SqlTexto(Identificador));
    try {
        // The restore and the protocol write share one transaction; any return before Confirmar
        // leaves it unconfirmed.
        TTransacaoPropria transacao(*BancoDados());
        if (!restauracao.ImportarTabelas(pasta.path()))
            return Recusar(QStringLiteral("0104"), restauracao.Erro);
        if (!GravarProtocolo(false))
            return false;
        transacao.Confirmar();
    } catch (const std::exception &erro) {
        // Exceptions from the transaction, the restore or the write all become 0144.
        return Recusar(QStringLiteral("0144"), QString::fromUtf8(erro.what()));
    }
    TProtocolo registro;
    // Read back from the database: when the write was skipped on 0348, the import succeeds but
    // ProtocoloGravado stays false.
    ProtocoloGravado = registro.Localizar(Identificador) && registro.Protocolo == Protocolo;
    return true;
}
