#include "uSelecaoGuias.h"

#include "uConsultaGuias.h"
#include "uUtilitariosTela.h"
#include "unUtilitarios.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
using U = TUtilitarios;
const QString kPrefixo = QStringLiteral("KD");
} // namespace

TfrmSelecaoGuias::TfrmSelecaoGuias(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSelecaoGuias"));
    setWindowTitle(QStringLiteral("Filtro de Pesquisa de Guia"));
    setModal(true);

    auto *tipos = new QGroupBox(QStringLiteral(" Tipo de Guia "), this);
    tipos->setObjectName(QStringLiteral("gbTipoGuia"));
    auto *opcoes = new QVBoxLayout(tipos);
    const auto opcao = [tipos, opcoes](const QString &texto, const char *nome) {
        auto *r = new QRadioButton(texto, tipos);
        r->setObjectName(QLatin1String(nome));
        opcoes->addWidget(r);
        return r;
    };
    m_processadas = opcao(QStringLiteral("Processadas"), "rbProcessadas");
    m_informativas = opcao(QStringLiteral("Informativas"), "rbInformativas");
    m_todas = opcao(QStringLiteral("Todas"), "rbTodas");

    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(tipos);
    auto *botoes = new QHBoxLayout();
    botoes->addStretch();
    m_consultar = new QPushButton(QStringLiteral("&Consultar"), this);
    m_consultar->setObjectName(QStringLiteral("BitBtn1"));
    m_consultar->setDefault(true);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    fechar->setAutoDefault(false);
    botoes->addWidget(m_consultar);
    botoes->addWidget(fechar);
    coluna->addLayout(botoes);
    connect(m_consultar, &QPushButton::clicked, this, &TfrmSelecaoGuias::BitBtn1Click);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 180);
}

void TfrmSelecaoGuias::BitBtn1Click()
{
    ConsultaGuias::TTipo tipo = ConsultaGuias::TTipo::Todas;
    if (m_processadas->isChecked())
        tipo = ConsultaGuias::TTipo::Processadas;
    else if (m_informativas->isChecked())
        tipo = ConsultaGuias::TTipo::Informativas;
    else if (!m_todas->isChecked()) {
        U::MostrarMensagem(kPrefixo + QStringLiteral("0264"), TTipoDialogo::Aviso);
        return;
    }
    TfrmConsultaGuiasTotal consulta(tipo, this);
    int guias = 0;
    {
        const UtilitariosTela::TCursorEspera espera;
        // The guides the bank has: of a file with its protocol, or processed.
        guias = consulta.Consultar(QString(), true);
    }
    if (guias == 0) {
        const bool falhou = !consulta.Mensagem.isEmpty();
        U::MostrarMensagem(kPrefixo + (falhou ? consulta.Mensagem : QStringLiteral("0087")),
                           falhou ? TTipoDialogo::Erro : TTipoDialogo::Informacao);
        return;
    }
    consulta.exec();
    m_excluiu |= consulta.Excluiu();
}

bool FiltrarGuias(QWidget *pai)
{
    try {
        TfrmSelecaoGuias filtro(pai);
        filtro.exec();
        return filtro.Excluiu();
    } catch (const std::exception &erro) {
        U::TratarExcecao(QStringLiteral("frmSelecaoGuias"), erro);
        return false;
    }
}
