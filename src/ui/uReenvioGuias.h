#pragma once

#include "unDialogos.h"
#include "unSolicitacaoReenvio.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Geração de Reenvio de Guias Processadas na NOLVA": the user lists, guide by guide, the
// employer's inscription, the payment date and the typed line of each processed guide the bank is
// to send again, then "&Salvar" writes the sealed request. The checks and the file belong to the
// request (TSolicitacaoReenvio); the window shows its list and sends the user to the field a guide
// was refused for.
class TfrmReenvioGuias : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ColunaInscricao = 0;
    static constexpr int ColunaDataPagamento = 1;
    static constexpr int ColunaLinhaDigitavel = 2;
    static constexpr int ColunaTipoInscricao = 3; // hidden
    static constexpr int ColunaCodigoBarras = 4;  // hidden

    explicit TfrmReenvioGuias(QWidget *pai = nullptr);
    ~TfrmReenvioGuias() override;

    QComboBox *TipoInscricao() const { return m_tipo; }
    QLineEdit *Inscricao() const { return m_inscricao; }
    QLineEdit *DataPagamento() const { return m_data; }
    // The eight fields of the typed line: group 1, check digit 1, group 2, ...
    QLineEdit *CampoLinha(int indice) const { return m_linha[indice]; }
    QTableWidget *Grade() const { return m_grade; }

    // What the last save produced.
    QString Identificador() const { return m_identificador; }

    void btnIncluirClick();
    void btnSalvarClick();

private:
    QWidget *CriarCampos();
    void MudarTipo(int indice);
    // After a key in a field: the focus goes on once the field is complete.
    void AvancarSeCompleto(QLineEdit *campo);
    void AvancarSeDataCompleta();
    TGuiaReenvio GuiaDigitada() const;
    void AcrescentarLinha(const TGuiaReenvio &guia);
    void LimparCampos();
    void Focar(TCampoGuia campo);
    void HabilitarBotoes(bool ativo);
    static void Mostrar(const QString &codigo, TTipoDialogo tipo, const QString &parametro = QString());

    TSolicitacaoReenvio m_reenvio;
    QString m_identificador;

    QComboBox *m_tipo = nullptr;
    QLineEdit *m_inscricao = nullptr;
    QLineEdit *m_data = nullptr;
    std::array<QLineEdit *, TGuiaReenvio::QuantidadeCampos> m_linha{};
    QTableWidget *m_grade = nullptr;
    QPushButton *m_incluir = nullptr;
    QPushButton *m_salvar = nullptr;
    QPushButton *m_fechar = nullptr;
};

// "Solicitação de Reenvio de Guias &Processadas na NOLVA" of the main window: the window, shown
// modally. Errors never leave it.
void SolicitarReenvioGuias(QWidget *pai);
