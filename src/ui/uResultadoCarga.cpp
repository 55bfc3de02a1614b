/*
 * Shared endings for a file load that did not succeed: offering the inconsistency report, and
 * reporting code 0396 with the 99 prefix.
 */
#include "uResultadoCarga.h"

#include "uRelatorioInconsistencias.h"
#include "unDialogos.h"
#include "unUtilitarios.h"

void OferecerRelatorioInconsistencias(QWidget *pai, const QString &pergunta, int tipoArquivo)
{
    if (TUtilitarios::MostrarMensagem(pergunta, TTipoDialogo::Confirmacao, 0, QString(), 0, Botao::SimNao) ==
        Resposta::Sim)
        MostrarRelatorioInconsistencias(pai, tipoArquivo);
    else
        TUtilitarios::MostrarMensagem(QStringLiteral("990476"), TTipoDialogo::Informacao);
}

bool InformarMensagemInexistente(const QString &codigo)
{
    // Only code 0396 is handled, and it is shown with the 99 prefix as 990396.
    if (codigo != QLatin1String("0396"))
        return false;
    TUtilitarios::MostrarMensagem(QStringLiteral("99") + codigo, TTipoDialogo::Erro);
    return true;
}
