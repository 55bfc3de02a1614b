#include "uPainelEditores.h"

#include "uAbreMovimento.h"
#include "uEmpresas.h"
#include "uFuncionarios.h"
#include "uResponsavel.h"
#include "unArvore.h"
#include "unEmpresa.h"
#include "unResponsavel.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using TCampos = QList<QPair<QString, QString>>;
using U = TUtilitarios;

QString Inscricao(int tipo, const QString &numero)
{
    return (tipo == 1 ? QStringLiteral("CNPJ ") : QStringLiteral("CEI ")) +
           U::FormatarInscricao(tipo, U::TextoParaInteiroLongo(numero));
}

QString TextoEstado(int estado)
{
    switch (estado) {
    case EstadoMovimento::Participando:
        return QStringLiteral("Participando do recolhimento");
    case EstadoMovimento::Fechado:
        return QStringLiteral("Fechado");
    case EstadoMovimento::Processado:
        return QStringLiteral("Processado na NOLVA");
    default:
        return QStringLiteral("Fora do recolhimento");
    }
}

} // namespace

TPainelEditores::TPainelEditores(QWidget *pai) : QStackedWidget(pai)
{
    setObjectName(QStringLiteral("pnlEditores"));
    m_responsavel = std::make_unique<TResponsavel>();
    m_empresa = std::make_unique<TEmpresa>();
    m_editorResponsavel = new TfrmResponsavel(*m_responsavel, this);
    addWidget(m_editorResponsavel);
    m_editorEmpresa = new TfrmEmpresas(*m_empresa, this);
    addWidget(m_editorEmpresa);
    m_editorTrabalhador = new TfrmFuncionarios(this);
    addWidget(m_editorTrabalhador);
    m_paginas = {TPagina{m_editorResponsavel, nullptr, nullptr}, TPagina{m_editorEmpresa, nullptr, nullptr},
                 TPagina{m_editorTrabalhador, nullptr, nullptr},
                 CriarPagina(QStringLiteral("edtComplemento"), QStringLiteral("Dados Complementares"))};
    m_abreMovimento = new TfrmAbreMovimento(this);
    addWidget(m_abreMovimento);
    m_paginas << TPagina{m_abreMovimento, nullptr, nullptr};
    m_complemento = std::make_unique<TTrabalhador>();
}

TPainelEditores::~TPainelEditores() = default;

void TPainelEditores::Liberar()
{
    // The editors' own records live as long as the editors.
    m_complemento.reset();
}

TPainelEditores::TPagina TPainelEditores::CriarPagina(const QString &nome, const QString &titulo)
{
    TPagina p;
    p.pagina = new QWidget(this);
    p.pagina->setObjectName(nome);
    auto *coluna = new QVBoxLayout(p.pagina);
    p.titulo = new QLabel(QStringLiteral("<b>%1</b>").arg(titulo), p.pagina);
    coluna->addWidget(p.titulo);
    p.campos = new QFormLayout;
    coluna->addLayout(p.campos);
    coluna->addStretch(1);
    addWidget(p.pagina);
    return p;
}

void TPainelEditores::Exibir(TEditor editor, const TCampos &campos)
{
    TPagina &p = m_paginas[editor];
    while (p.campos->rowCount() > 0)
        p.campos->removeRow(0);
    for (const auto &[rotulo, valor] : campos) {
        auto *texto = new QLabel(valor, p.pagina);
        texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texto->setWordWrap(true);
        p.campos->addRow(rotulo + QLatin1Char(':'), texto);
    }
    setCurrentIndex(editor);
}

void TPainelEditores::Mostrar(TEditor editor, const TRecArvore &linha)
{
    switch (editor) {
    case Responsavel:
        CarregarResponsavel();
        m_editorResponsavel->MostrarRegistro();
        setCurrentIndex(editor);
        break;
    case Empresa:
        m_empresa->LocalizarEmpresa(linha.TipoInscricao, linha.Inscricao);
        m_editorEmpresa->LimparCampos();
        m_editorEmpresa->MostrarRegistro();
        // A closed employer cannot be altered.
        m_editorEmpresa->BotaoAlterar()->setEnabled(linha.Icone != IconeArvore::EmpresaFechada);
        setCurrentIndex(editor);
        break;
    case Trabalhador:
        m_editorTrabalhador->LimparCampos();
        if (m_editorTrabalhador->Carregar(linha))
            m_editorTrabalhador->MostrarRegistro();
        // A closed or processed bond cannot be altered.
        m_editorTrabalhador->BotaoAlterar()->setEnabled(linha.Icone != IconeArvore::VinculoFechado &&
                                                        linha.Icone != IconeArvore::VinculoProcessado);
        setCurrentIndex(editor);
        break;
    case Complemento:
        Exibir(editor, CarregarVinculo(*m_complemento, linha));
        break;
    case AberturaMovimento:
        CarregarResponsavel();
        m_abreMovimento->Carregar();
        setCurrentIndex(editor);
        break;
    }
}

TCampos TPainelEditores::CarregarResponsavel()
{
    if (!m_responsavel->CarregarResponsavel())
        return {{QStringLiteral("Responsável"), QStringLiteral("não cadastrado")}};
    m_tipoResponsavel = m_responsavel->TipoInscricao;
    m_inscricaoResponsavel = U::TextoParaInteiroLongo(m_responsavel->Inscricao);
    m_nomeResponsavel = m_responsavel->RazaoSocial;
    return {{QStringLiteral("Razão Social"), m_responsavel->RazaoSocial},
            {QStringLiteral("Inscrição"), Inscricao(m_responsavel->TipoInscricao, m_responsavel->Inscricao)},
            {QStringLiteral("Contato"), m_responsavel->Contato}};
}

TCampos TPainelEditores::CarregarVinculo(TTrabalhador &trabalhador, const TRecArvore &linha)
{
    const QString pis = QStringLiteral("%1").arg(linha.PIS, 11, 10, QLatin1Char('0'));
    if (!trabalhador.LocalizarVinculoTrabalhador(linha.TipoInscricao, QString::number(linha.Inscricao),
                                                 linha.DataAdmissao, linha.Categoria, pis))
        return {{QStringLiteral("Vínculo"), QStringLiteral("não encontrado")}};
    const TVinculo &vinculo = trabalhador.Vinculo();
    return {{QStringLiteral("Nome"), trabalhador.Nome},
            {QStringLiteral("PIS/PASEP"), U::FormatarPIS(pis)},
            {QStringLiteral("Categoria"), QStringLiteral("%1").arg(vinculo.Categoria, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("Admissão"), U::DataParaTexto(vinculo.DataAdmissao)},
            {QStringLiteral("Movimentação"),
             vinculo.CodigoMovimentacao + QStringLiteral(" ") + U::DataParaTexto(vinculo.DataMovimentacao)},
            {QStringLiteral("Situação"),
             TextoEstado(linha.Estado) + (linha.Inconsistente ? QStringLiteral(" - inconsistente") : QString())}};
}
