#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class TComplementoSaldo;

// "Adicionar Competência": the month, year and remuneration of a new complement, checked before
// the dialog closes. Accepted with the record holding them.
class TfrmAdicionarCompetencia : public QDialog
{
    Q_OBJECT
public:
    TfrmAdicionarCompetencia(TComplementoSaldo &complemento, const QString &prefixo, QWidget *pai = nullptr);

    void Salvar();

private:
    TComplementoSaldo &m_complemento;
    QString m_prefixo;
    QComboBox *m_mes = nullptr;
    QComboBox *m_ano = nullptr;
    QLineEdit *m_remuneracao = nullptr;
};
