#include "unDialogos.h"

#include <QTextStream>

namespace {
TDialogosConsole g_console;
TDialogos *g_dialogos = &g_console;
} // namespace

TDialogos &Dialogos() { return *g_dialogos; }

void InstalarDialogos(TDialogos *dialogos) { g_dialogos = dialogos ? dialogos : &g_console; }

int RespostaPadrao(int botaoPadrao, int botoes)
{
    if ((botoes & Botao::Sim) && botaoPadrao == 0)
        return Resposta::Sim;
    if ((botoes & Botao::Nao) && botaoPadrao == 1)
        return Resposta::Nao;
    if (botoes & Botao::Ok)
        return Resposta::Ok;
    if (botoes & Botao::Sim)
        return Resposta::Sim;
    return Resposta::Cancelar;
}

int TDialogosConsole::Mostrar(const QString &texto, TTipoDialogo tipo, int botaoPadrao, int botoes)
{
    static const char *const rotulos[] = {"Aviso", "Erro", "Informação", "Confirmação"};
    QTextStream(stderr) << rotulos[static_cast<int>(tipo)] << ": " << texto << Qt::endl;
    return RespostaPadrao(botaoPadrao, botoes);
}

void TDialogosConsole::CaixaErroSistema(const QString &texto, const QString &titulo)
{
    QTextStream(stderr) << titulo << ": " << texto << Qt::endl;
}
