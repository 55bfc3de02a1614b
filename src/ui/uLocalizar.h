#pragma once

#include "unDatas.h"
#include "unPesquisaCadastro.h"

#include <QChar>
#include <QDialog>
#include <QString>
#include <QVector>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

// ------------------------------------------------------------------------------ criterion dialogs

// One field of a search criterion: the edit's object name, the caption beside it, the label the
// criterion starts with, whether it takes digits only, and its maximum length.
struct TCampoCriterio {
    QString Nome;
    QString Legenda;
    QString Rotulo;
    bool SoDigitos = false;
    int Tamanho = 0;
};

// The fields of each search, in their order of precedence.
// Employer: inscription and name; with modo 1 also the PIS.
QVector<TCampoCriterio> CamposLocalizarEmpresa(int modo);
// Protocol: protocol and inscription; with modo 1 also the PIS.
QVector<TCampoCriterio> CamposLocalizarProtocolo(int modo);
// Worker: PIS and name.
QVector<TCampoCriterio> CamposLocalizarTrabalhador();

// The edits of a table of fields, one under the other with their captions. Number fields take
// digits only; text fields are upper-cased as they are typed.
class TPainelCriterio : public QWidget
{
    Q_OBJECT
public:
    explicit TPainelCriterio(const QVector<TCampoCriterio> &campos, QWidget *pai = nullptr);

    // "ROTULO-valor" of the first field, in table order, holding something other than blanks: the
    // value trimmed, a number's digits only, a text upper-cased. Empty when every field is blank.
    QString Criterio() const;
    // The two parts of that criterion; both empty when every field is blank.
    QString Rotulo() const;
    QString Valor() const;
    // The edit of that object name; null when the table has no such field.
    QLineEdit *Campo(const QString &nome) const;
    QLineEdit *PrimeiroCampo() const;
    void Limpar();

private:
    // The first field holding something, or -1.
    int Preenchido() const;
    QString ValorDo(int campo) const;

    QVector<TCampoCriterio> m_campos;
    QVector<QLineEdit *> m_edits;
};

// A modal criterion dialog: a panel of fields with OK and Cancel. The criterion is that of the
// panel once the dialog was accepted, and empty otherwise.
class TfrmCriterio : public QDialog
{
    Q_OBJECT
public:
    TfrmCriterio(const QString &titulo, const QVector<TCampoCriterio> &campos, QWidget *pai = nullptr);

    QString Criterio() const;
    QLineEdit *Campo(const QString &nome) const { return m_painel->Campo(nome); }
    QPushButton *BotaoOk() const { return m_ok; }
    QPushButton *BotaoCancelar() const { return m_cancelar; }

private:
    TPainelCriterio *m_painel = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelar = nullptr;
};

// "INSCRICAO-", else "RAZAO-", else (modo 1) "PIS/PASEP-" and the value; empty when cancelled or
// nothing typed.
QString DialogoLocalizarEmpresa(int modo);
// "PROTOCOLO-", else "INSCRICAO-", else (modo 1) "PIS/PASEP-"; texto is the window title.
QString DialogoLocalizarProtocolo(int modo, const QString &texto);
// "PIS/PASEP-", else "NOME-".
QString DialogoLocalizarTrabalhador();

// ------------------------------------------------------------------------------ combined search

// The choice of the combined search window: an employer's inscription, or the whole key of one
// bond of a worker.
struct TLocalizacao {
    QChar Tipo; // 'E' employer, 'T' worker; null when cancelled
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime DataAdmissao = DataVazia;
};

// "Localizar Empresa/Trabalhador": the user picks employer or worker, types a number or part of a
// name, searches, and confirms one row of the result (OK, double-click or Enter on the table).
class TfrmLocalizar : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLocalizar(QWidget *pai = nullptr);

    // The confirmed row; Tipo is null until a row was confirmed.
    TLocalizacao Localizacao() const { return m_localizacao; }

    QRadioButton *OpcaoEmpresa() const { return m_empresa; }
    QRadioButton *OpcaoTrabalhador() const { return m_trabalhador; }
    QLineEdit *Campo(const QString &nome) const;
    QPushButton *BotaoPesquisar() const { return m_pesquisar; }
    QTableWidget *Resultado() const { return m_resultado; }
    QPushButton *BotaoOk() const { return m_ok; }
    QPushButton *BotaoCancelar() const { return m_cancelar; }

public slots:
    // Runs the search of the page showing; with no match, the coded message "FE0092".
    void Pesquisar();
    // Takes the selected row; without one the window stays open.
    void accept() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool PesquisandoEmpresa() const;
    TPainelCriterio *PainelAtual() const;
    void TrocarPagina();
    void LimparResultado();
    void MostrarEmpresas();
    void MostrarVinculos();
    void AtualizarBotoes();

    TLocalizacao m_localizacao;
    QVector<TEmpresaEncontrada> m_empresas;
    QVector<TVinculoEncontrado> m_vinculos;

    QRadioButton *m_empresa = nullptr;
    QRadioButton *m_trabalhador = nullptr;
    QStackedWidget *m_paginas = nullptr;
    TPainelCriterio *m_painelEmpresa = nullptr;
    TPainelCriterio *m_painelTrabalhador = nullptr;
    QPushButton *m_pesquisar = nullptr;
    QTableWidget *m_resultado = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelar = nullptr;
};

// Shows the combined search window; its choice, Tipo null when cancelled.
TLocalizacao DialogoLocalizar();
