#pragma once

#include "unCamposDigitados.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// How the editors open a record: 0 new entry, 1 alteration, 2 consultation. Selecting a line
// sets 2, "Al&terar" sets 1, a new record and the first-run window 0.
extern int ModoCadastro;

// What every register editor shares: a header, its pages, the button pairs that follow the mode
// ("Al&terar"/"Excl&uir" in consultation, "&Salvar"/"&Cancelar" while typing), the clearing of the
// fields, the focus that moves on when a field is full or a list item is chosen, the key filters,
// and the coded messages with the editor's prefix. Editors override the three record operations
// and the four button commands, calling the frame's own where they say so.
class TFramePadrao : public QWidget
{
    Q_OBJECT
public:
    TFramePadrao(const QString &nome, const QString &titulo, QWidget *pai = nullptr);

    // Copies the record into the fields.
    virtual void MostrarRegistro() {}
    // Copies the fields into the record and runs its checks; false, after telling the user and
    // moving the focus to the failing field, at the first failure.
    virtual bool ValidarTela() { return true; }
    // Empties every field: texts, money (0,00) and lists (no choice).
    virtual void LimparCampos();

    // Consultation enables the main window around the editor and shows "Al&terar"/"Excl&uir";
    // otherwise the window is held and "&Salvar"/"&Cancelar" stand in their place.
    void AjustarBotoes(bool consulta);

    virtual void btnAlterarClick();
    virtual void btnSalvarClick();
    virtual void btnCancelarClick();
    virtual void btnExcluirClick() {}

    QString PrefixoMensagem;

    QPushButton *BotaoAlterar() const { return m_alterar; }
    QPushButton *BotaoExcluir() const { return m_excluir; }
    QPushButton *BotaoSalvar() const { return m_salvar; }
    QPushButton *BotaoCancelar() const { return m_cancelar; }
    QTabWidget *Paginas() const { return m_paginas; }

    // Every text field and list of the editor by its name, as the record copies read them.
    TCamposDigitados Campos() const;

protected:
    // A page of the editor with a grid for its groups.
    QGridLayout *NovaPagina(const QString &nome, const QString &titulo);
    // A group of fields on a page, laid out label beside field.
    QGridLayout *NovoGrupo(QGridLayout *pagina, const QString &titulo, int linha, int coluna, int linhas = 1,
                           int colunas = 1);
    QLineEdit *Texto(QGridLayout *grupo, const QString &rotulo, const QString &nome, int tamanho, int linha,
                     int coluna = 0);
    QComboBox *Lista(QGridLayout *grupo, const QString &rotulo, const QString &nome, int linha, int coluna = 0);
    QLineEdit *Valor(QGridLayout *grupo, const QString &rotulo, const QString &nome, int linha, int coluna = 0);
    QLineEdit *DataCampo(QGridLayout *grupo, const QString &rotulo, const QString &nome, int linha, int coluna = 0);
    // A button beside the frame's own, on the left.
    QPushButton *BotaoExtra(const QString &texto, const QString &nome);

    // Key filters and focus aids.
    static void SomenteNumeros(QLineEdit *campo);
    static void SomenteChr(QLineEdit *campo);
    static void SomenteAlfaNumerico(QLineEdit *campo);
    void AvancarQuandoCheio(QLineEdit *campo);
    void AvancarAoEscolher(QComboBox *lista);
    void Avancar();

    // The coded messages, with the editor's prefix.
    void Mensagem(const QString &codigo, int tipo);
    bool Confirmar(const QString &codigo, bool simPadrao);
    // Tells a failed check and moves the focus to its field (on its page); always false.
    bool Recusar(const TFalhaCadastro &falha);
    // Whether a failed check on that field enables it first (none by default: a locked field
    // stays locked).
    virtual bool HabilitarAoRecusar(const QString &campo) const
    {
        (void)campo;
        return false;
    }

    template <class T> T *Controle(const char *nome) const { return findChild<T *>(QLatin1String(nome)); }

    // Enter in a text field or a closed list moves on as Tab does: it never reaches a window's
    // default button while the form is being typed.
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    QLabel *m_titulo = nullptr;
    QTabWidget *m_paginas = nullptr;
    QHBoxLayout *m_botoes = nullptr;
    QPushButton *m_alterar = nullptr;
    QPushButton *m_excluir = nullptr;
    QPushButton *m_salvar = nullptr;
    QPushButton *m_cancelar = nullptr;
};

// The employer as the bond editors show it: its inscription (a CNPJ formatted, a CEI as the bare
// number), " - " and its name.
QString RotuloEmpresa(int tipo, qint64 inscricao, const QString &nome);
// Money as the editors show it: "1.234,56".
QString TextoValor(double valor);
// A date as the editors show it ("dd/mm/aaaa"), empty for the empty date.
QString TextoData(TDateTime data);
// Chooses the list item whose text starts with the code (written with as many digits as the
// items use); none when there is no such item.
void EscolherCodigo(QComboBox *lista, const QString &codigo);
void EscolherTexto(QComboBox *lista, const QString &texto);
