#include "uBackup.h"

#include "unCopiaSeguranca.h"
#include "unDialogos.h"
#include "unUtilitarios.h"

#include <QFileDialog>

TfrmBackup::TfrmBackup(QWidget *pai)
    : TJanelaCopia(QStringLiteral("Backup do Sistema"),
                   QStringLiteral("Será gerada uma cópia de segurança de todos os dados do sistema em um arquivo "
                                  "compactado. Clique em Avançar e escolha onde salvá-la."),
                   pai)
{
    setObjectName(QStringLiteral("frmBackup"));
    Escolher = [](QWidget *janela) {
        return QFileDialog::getSaveFileName(janela, QStringLiteral("Salvar Backup da Base de Dados"),
                                            CopiaSeguranca::NomePadrao(), QStringLiteral("Arquivos Zip (*.zip)"));
    };
}

void TfrmBackup::Avancar()
{
    if (CopiaSeguranca::PastaBackup().isEmpty()) {
        TUtilitarios::MostrarMensagem(QStringLiteral("990137"), TTipoDialogo::Erro);
        return;
    }
    QString arquivo = Escolher(this);
    if (arquivo.isEmpty())
        return;
    if (!arquivo.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".zip");
    CopiaSeguranca::TResultado resultado;
    Executar([&] {
        resultado = CopiaSeguranca::FazerBackup(arquivo, [this](const QString &etapa) { MostrarEtapa(etapa); });
    });
    MostrarEtapa(QString());
    if (!resultado.ok) {
        MostrarFalha(resultado.Codigo, resultado.Motivo);
        return;
    }
    InformarArquivoGravado(QStringLiteral("Backup concluído. A cópia de segurança foi gravada em"), arquivo);
    accept();
}
