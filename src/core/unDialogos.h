#pragma once

#include <QString>

// Kinds of the coded-message dialog, in the numbering the callers use.
enum class TTipoDialogo { Aviso = 0, Erro = 1, Informacao = 2, Confirmacao = 3 };

// Button sets as bits, and the answers, as the callers use them.
namespace Botao {
inline constexpr int Sim = 1;
inline constexpr int Nao = 2;
inline constexpr int Ok = 4;
inline constexpr int Cancelar = 8;
inline constexpr int SimNao = Sim | Nao;
inline constexpr int SimNaoCancelar = Sim | Nao | Cancelar;
} // namespace Botao

namespace Resposta {
inline constexpr int Ok = 1;
inline constexpr int Cancelar = 2;
inline constexpr int Sim = 6;
inline constexpr int Nao = 7;
} // namespace Resposta

// What business code needs from the screen: modal dialogs and the names of the active window and
// control for the logs. The desktop program installs a widget implementation; the command-line
// program and the tests install their own. A job on a worker thread calls it too: an
// implementation on widgets shows the dialog on the user-interface thread and waits for it.
class TDialogos {
public:
    virtual ~TDialogos() = default;
    // Shows a modal dialog; botaoPadrao is the default button's kind (Yes = 0, No = 1).
    virtual int Mostrar(const QString &texto, TTipoDialogo tipo, int botaoPadrao, int botoes) = 0;
    // A system message box with an error icon and an OK button, without owner window.
    virtual void CaixaErroSistema(const QString &texto, const QString &titulo) = 0;
    virtual QString TituloJanelaAtiva() const = 0;
    virtual QString NomeJanelaAtiva() const = 0;
    virtual QString NomeControleFoco() const = 0;
    // Asks where to save a file, proposing nomeProposto in pasta; filtro as "Texto (*.EXT)". The
    // chosen path, or empty when the user gave up; without a screen nobody chooses.
    virtual QString EscolherArquivoSalvar(const QString &titulo, const QString &pasta, const QString &nomeProposto,
                                          const QString &filtro)
    {
        (void)titulo;
        (void)pasta;
        (void)nomeProposto;
        (void)filtro;
        return QString();
    }
    // Repaints every open window.
    virtual void AtualizarJanelas() {}
    // Rebuilds the register tree of the main window, when there is one.
    virtual void RecarregarArvore(int modo) { (void)modo; }
    // The responsible party's row changed state ("R", "A" or "E"), so that the register tree can
    // update its responsible-party line without being rebuilt.
    virtual void EstadoResponsavelAlterado(int tipo, qint64 inscricao, const QString &estado)
    {
        (void)tipo;
        (void)inscricao;
        (void)estado;
    }
};

// Without a screen: messages go to the standard error and every question takes its default.
class TDialogosConsole : public TDialogos {
public:
    int Mostrar(const QString &texto, TTipoDialogo tipo, int botaoPadrao, int botoes) override;
    void CaixaErroSistema(const QString &texto, const QString &titulo) override;
    QString TituloJanelaAtiva() const override { return QString(); }
    QString NomeJanelaAtiva() const override { return QString(); }
    QString NomeControleFoco() const override { return QString(); }
};

// The process-wide dialogs. Never null: the console implementation until another is installed.
TDialogos &Dialogos();
// Installs an implementation (not owned); nullptr restores the console one.
void InstalarDialogos(TDialogos *dialogos);

// Tells the user that a file was written and where: "<oQue>:" and the file's full path.
void InformarArquivoGravado(const QString &oQue, const QString &arquivo);

// The bit of the default button's kind: its position in the list Yes, No, OK, Cancel, ...
// (Yes = 0, No = 1, OK = 2, Cancel = 3); 0 for a position outside the list.
int BitBotaoPadrao(int botaoPadrao);
// The answer of one button bit (Yes 6, No 7, OK 1, Cancel 2); 0 for the others.
int RespostaDoBotao(int bit);
// The answer a dialog gives when its default button is pressed.
int RespostaPadrao(int botaoPadrao, int botoes);
