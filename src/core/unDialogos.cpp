#include "unDialogos.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {
TDialogosConsole g_console;
TDialogos *g_dialogos = &g_console;
} // namespace

TDialogos &Dialogos() { return *g_dialogos; }

void InstalarDialogos(TDialogos *dialogos) { g_dialogos = dialogos ? dialogos : &g_console; }

int BitBotaoPadrao(int botaoPadrao) { return botaoPadrao >= 0 && botaoPadrao < 11 ? 1 << botaoPadrao : 0; }

int RespostaDoBotao(int bit)
{
    switch (bit) {
    case Botao::Sim: return Resposta::Sim;
    case Botao::Nao: return Resposta::Nao;
    case Botao::Ok: return Resposta::Ok;
    case Botao::Cancelar: return Resposta::Cancelar;
    default: return 0;
    }
}

void InformarArquivoGravado(const QString &oQue, const QString &arquivo)
{
    Dialogos().Mostrar(oQue + QStringLiteral(":\n") + QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath()),
                       TTipoDialogo::Informacao, 0, Botao::Ok);
}

int RespostaPadrao(int botaoPadrao, int botoes)
{
    const int padrao = BitBotaoPadrao(botaoPadrao);
    if ((botoes & padrao) && RespostaDoBotao(padrao))
        return RespostaDoBotao(padrao);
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
