/*
 * Applies a protocol receipt the user picks. The receipt is read and applied under a wait cursor,
 * and a read failure counts as a refusal. A refusal shows its coded message and stops. When the
 * outcome is SemGuias, the guides are imported first, from the file the receipt names or from
 * files the user picks, and the flow stops if none imports. Otherwise the guide consultation opens
 * on the receipt's identifier. The two file choosers can be passed in; the one-argument form uses
 * the dialogs below.
 */
#include "uReciboProtocolo.h"

#include "uConsultaGuias.h"
#include "uDialogoArquivo.h"
#include "uUtilitariosTela.h"
#include "unPastas.h"
#include "unReciboProtocolo.h"
#include "unUtilitarios.h"

#include <QDir>
#include <QFileInfo>

namespace
{

void MostrarRecusa(const TReciboProtocolo &recibo)
{
    // The message code is "FE" followed by the receipt's own message.
    TUtilitarios::MostrarMensagem(QStringLiteral("FE") + recibo.Mensagem, TTipoDialogo::Erro);
}

// Validator for the file dialogs: an empty text accepts the file, anything else is the refusal
// shown, with native separators.
QString ArquivoExiste(const QString &arquivo)
{
    return QFileInfo(arquivo).isFile()
               ? QString()
               : QStringLiteral("O arquivo \"%1\" não existe.").arg(QDir::toNativeSeparators(arquivo));
}

QString EscolherRecibo(QWidget *pai)
{
    const QString pasta = Pastas::Caminho(QStringLiteral("Arquivos"));
    TDialogoArquivo dialogo(pai, QStringLiteral("Selecione o arquivo de Protocolo"), pasta,
                            QStringLiteral("Arquivo de Protocolo (*.xml)"), QStringLiteral("*.xml"), ArquivoExiste);
    dialogo.setObjectName(QStringLiteral("dlgArquivoProtocolo"));
    return dialogo.Escolher();
}

QString EscolherGuias(QWidget *pai)
{
    const QString pasta = Pastas::Caminho(QStringLiteral("Arquivos/Guia Rescisoria"));
    // Creates the guide folder so the dialog can open in it.
    QDir().mkpath(pasta);
    TDialogoArquivo dialogo(pai, QStringLiteral("Selecione o arquivo de Guias Rescisórias na Nolva para importação"),
                            pasta, QStringLiteral("Arquivo de Guias Rescisórias na Nolva (*.KDF *.kdf)"), QString(),
                            ArquivoExiste);
    dialogo.setObjectName(QStringLiteral("dlgArquivoGuiasProtocolo"));
    return dialogo.Escolher();
}

// Imports the guides from the file the receipt names when it exists, else from the ones the user
// picks, until one import succeeds or the user gives up.
bool ImportarGuias(QWidget *pai, TReciboProtocolo &recibo, const std::function<QString(QWidget *)> &escolher)
{
    // The receipt's named file is used only on the first attempt; after a failed import the user
    // picks again, and an empty pick ends with false.
    QString arquivo = QFileInfo(recibo.ArquivoGuias).isFile() ? recibo.ArquivoGuias : escolher(pai);
    while (!arquivo.isEmpty()) {
        bool importou = false;
        {
            // The wait cursor covers only the import, so it is gone before the refusal message or
            // the next dialog.
            const UtilitariosTela::TCursorEspera espera;
            importou = recibo.ImportarGuias(arquivo);
        }
        if (importou)
            return true;
        MostrarRecusa(recibo);
        arquivo = escolher(pai);
    }
    return false;
}

} // namespace

void ImportarReciboProtocolo(QWidget *pai, const std::function<QString(QWidget *)> &escolherRecibo,
                             const std::function<QString(QWidget *)> &escolherGuias)
{
    const QString arquivo = escolherRecibo(pai);
    if (arquivo.isEmpty())
        return;
    TReciboProtocolo recibo;
    // Starts as Recusado, so a receipt that cannot be read takes the refusal path with its
    // message.
    TReciboProtocolo::TSituacao situacao = TReciboProtocolo::TSituacao::Recusado;
    {
        const UtilitariosTela::TCursorEspera espera;
        if (recibo.Ler(arquivo))
            situacao = recibo.Aplicar();
    }
    if (situacao == TReciboProtocolo::TSituacao::Recusado) {
        MostrarRecusa(recibo);
        return;
    }
    if (situacao == TReciboProtocolo::TSituacao::SemGuias && !ImportarGuias(pai, recibo, escolherGuias))
        return;
    // Reached on any outcome but Recusado, and on SemGuias only after an import succeeded.
    ConsultarGuiasArquivo(pai, ConsultaGuias::TTipo::Informativas, recibo.Identificador);
}

void ImportarReciboProtocolo(QWidget *pai)
{
    ImportarReciboProtocolo(pai, EscolherRecibo, EscolherGuias);
}
