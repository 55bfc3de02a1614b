/*
 * Restores data from a zip archive the user chooses, inside the copy window, and then reports the
 * outcome. The chooser is held in Escolher so it can be replaced, and the inconsistency report is
 * reached through MostrarInconsistencias, which RestaurarBackup sets before exec. The window
 * closes as accepted only after a restore that succeeded.
 */
#include "uRestaurarBackup.h"

#include "uRelatorioInconsistencias.h"
#include "unCopiaSeguranca.h"
#include "unInconsistencia.h"
#include "unUtilitarios.h"

#include <QFileDialog>

TfrmRestaurarBackup::TfrmRestaurarBackup(int modo, QWidget *pai)
    : TJanelaCopia(QStringLiteral("Restaurar Backup"),
                   QStringLiteral("Os dados atuais do sistema serão substituídos pelos da cópia de segurança. "
                                  "Clique em Avançar e escolha o arquivo de Backup."),
                   pai),
      m_modo(modo)
{
    setObjectName(QStringLiteral("frmRestaurarBackup"));
    // Opens the chooser in the backup folder, filtered to zip files.
    Escolher = [](QWidget *janela) {
        return QFileDialog::getOpenFileName(janela, QStringLiteral("Escolha o Arquivo de Backup"),
                                            CopiaSeguranca::PastaBackup(), QStringLiteral("Arquivos Zip (*.zip)"));
    };
}

void TfrmRestaurarBackup::Avancar()
{
    // An empty backup folder path stops the restore before any file is asked for.
    if (CopiaSeguranca::PastaBackup().isEmpty()) {
        TUtilitarios::MostrarMensagem(QStringLiteral("990137"), TTipoDialogo::Erro);
        return;
    }
    const QString arquivo = Escolher(this);
    if (arquivo.isEmpty())
        return;
    // The restore calls this back whenever it needs a yes or no answer.
    const auto perguntar = [] {
        return TUtilitarios::MostrarMensagem(QStringLiteral("990477"), TTipoDialogo::Confirmacao, 0, QString(), 0,
                                             Botao::SimNao) == Resposta::Sim;
    };
    CopiaSeguranca::TResultado resultado;
    Executar([&] {
        // Mode 1 selects the Versao133 restore; any other value selects the current one.
        resultado = CopiaSeguranca::RestaurarBackup(arquivo,
                                                    m_modo == 1 ? CopiaSeguranca::TModoRestauracao::Versao133
                                                                : CopiaSeguranca::TModoRestauracao::Atual,
                                                    perguntar, [this](const QString &etapa) { MostrarEtapa(etapa); });
    });
    // Clears the step label before any outcome is shown.
    MostrarEtapa(QString());
    if (!resultado.ok) {
        MostrarFalha(resultado.Codigo, resultado.Motivo);
        return;
    }
    // An inconsistent restore still closes as accepted. The report opens only on a yes answer and
    // only when the callback is set.
    if (!resultado.Inconsistente) {
        TUtilitarios::MostrarMensagem(QStringLiteral("990255"), TTipoDialogo::Informacao);
    } else if (TUtilitarios::MostrarMensagem(QStringLiteral("990478"), TTipoDialogo::Confirmacao, 0, QString(), 0,
                                             Botao::SimNao) == Resposta::Sim &&
               MostrarInconsistencias) {
        MostrarInconsistencias(this);
    }
    accept();
}

bool RestaurarBackup(QWidget *pai, int modo)
{
    TfrmRestaurarBackup janela(modo, pai);
    janela.MostrarInconsistencias = [](QWidget *dono) {
        MostrarRelatorioInconsistencias(dono, TInconsistencia::ArquivoRescisorio);
    };
    return janela.exec() == QDialog::Accepted;
}
