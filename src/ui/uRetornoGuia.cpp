/*
 * Imports the processed-guides answer file. A file is chosen, the load runs behind the progress
 * window over a TRetornoGuia, and the user is then told the outcome. InformarResultado reads both
 * the progress window's flags and the fields the load left in retorno.
 */
#include "uRetornoGuia.h"

#include "uDialogoArquivo.h"
#include "uProgImporta.h"
#include "uResultadoCarga.h"
#include "unDialogos.h"
#include "unPastas.h"
#include "unTArqRetornoGuia.h"
#include "unUtilitarios.h"

#include <QFileInfo>

namespace
{

// Prefix for this load's message codes.
const QString kPrefixo = QStringLiteral("CT");

// What the user is told when the load is over.
void InformarResultado(QWidget *pai, const TfrmProgImporta &progresso, const TRetornoGuia &retorno)
{
    // Nothing more is shown after an unexpected error. On success, a warning from the load
    // replaces the CT0074 message.
    if (progresso.ErroInesperado())
        return;
    if (progresso.Sucesso()) {
        if (!retorno.Aviso().isEmpty()) {
            Dialogos().Mostrar(retorno.Aviso(), TTipoDialogo::Aviso, 0, Botao::Ok);
            return;
        }
        TUtilitarios::MostrarMensagem(kPrefixo + QStringLiteral("0074"), TTipoDialogo::Informacao);
        return;
    }
    if (retorno.Cancelado) {
        Dialogos().Mostrar(QStringLiteral("Importação cancelada. Nenhuma guia foi alterada."), TTipoDialogo::Informacao,
                           0, Botao::Ok);
        return;
    }
    // Code 0396 is shown as an error with no report offered; any other code M becomes the question
    // CT followed by M.
    if (InformarMensagemInexistente(retorno.Mensagem))
        return;
    OferecerRelatorioInconsistencias(pai, kPrefixo + retorno.Mensagem, TArqRetornoGuia::TipoArquivoRetorno);
}

} // namespace

QString EscolherArquivoRetorno(QWidget *pai)
{
    // The folder is created first so the dialog can open in it.
    const QString pasta = Pastas::Caminho(QStringLiteral("Arquivos/Guia Processada"));
    Pastas::CriarPasta(pasta);
    TDialogoArquivo dialogo(
        pai, QStringLiteral("Selecione o arquivo de Guias Processadas na Nolva para importação"), pasta,
        QStringLiteral("Arquivo de Guias Processadas na Nolva (*.KDF *.KD *.kdf *.kd);;Todos os arquivos (*)"),
        QStringLiteral("*.KD"), [](const QString &arquivo) {
            // The check accepts any existing file, so the *.KD default does not limit the choice.
            return QFileInfo(arquivo).isFile() ? QString() : QStringLiteral("Arquivo não encontrado: ") + arquivo;
        });
    dialogo.setObjectName(QStringLiteral("dlgArquivoRetorno"));
    return dialogo.Escolher();
}

bool CarregarRetornoGuias(QWidget *pai, const std::function<QString(QWidget *)> &escolher)
{
    // When escolher is given it replaces the dialog; a blank or whitespace-only path ends without
    // loading.
    const QString arquivo = escolher ? escolher(pai) : EscolherArquivoRetorno(pai);
    if (arquivo.trimmed().isEmpty())
        return false;
    TRetornoGuia retorno;
    retorno.Arquivo = arquivo;
    TfrmProgImporta progresso(pai);
    progresso.Preparar(4, QStringLiteral("Importação de Arquivo Processado"),
                       {QStringLiteral("Validando arquivo"), QStringLiteral("Validando Informações"),
                        QStringLiteral("Incluindo informações na base")});
    progresso.Executar(retorno);
    InformarResultado(pai, progresso, retorno);
    // Returns the progress window's success flag, which is also true when a warning was shown.
    return progresso.Sucesso();
}
