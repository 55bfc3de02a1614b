// The responsible-party and employer editors: their checks in order with the focus on the failing
// field, saving into the register and the tree, Cancel, deletion, and failures that store nothing.
#include "ApoioEditores.h"
#include "uEmpresas.h"
#include "uEntrada.h"
#include "uJanelasIniciais.h"
#include "uPainelEditores.h"
#include "uResponsavel.h"
#include "unResponsavel.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <QTabBar>

using namespace ApoioEditores;
using namespace ApoioVinculo;

namespace
{

const TValores ResponsavelValido = {
    {QStringLiteral("CmbTipo"), QStringLiteral("1")},
    {QStringLiteral("edtInscricao"), QStringLiteral("12.345.678/0001-95")},
    {QStringLiteral("edtRazao"), QStringLiteral("CONTABIL SAO JOSE")},
    {QStringLiteral("EdtNome"), QStringLiteral("MARIA")},
    {QStringLiteral("edtDDD_contato"), QStringLiteral("11")},
    {QStringLiteral("edtTel"), QStringLiteral("32221234")},
    {QStringLiteral("edtEmail"), QStringLiteral("maria@contabil.com.br")},
    {QStringLiteral("edtLogradouro"), QStringLiteral("RUA DAS FLORES 100")},
    {QStringLiteral("edtBairro"), QStringLiteral("CENTRO")},
    {QStringLiteral("edtCEP"), QStringLiteral("01310100")},
    {QStringLiteral("edtCidade"), QStringLiteral("SAO PAULO")},
    {QStringLiteral("cmbUF"), QStringLiteral("SP")},
};

const TValores EmpresaValida = {
    {QStringLiteral("cmbTipo"), QStringLiteral("1")},
    {QStringLiteral("edtInscricao"), QStringLiteral("12345678000195")},
    {QStringLiteral("edtRazao"), QStringLiteral("PADARIA BOM PAO")},
    {QStringLiteral("edtLogradouro"), QStringLiteral("RUA DAS FLORES 100")},
    {QStringLiteral("edtBairro"), QStringLiteral("CENTRO")},
    {QStringLiteral("edtCEP"), QStringLiteral("01310100")},
    {QStringLiteral("edtCidade"), QStringLiteral("SAO PAULO")},
    {QStringLiteral("cmbUF"), QStringLiteral("SP")},
    {QStringLiteral("edtDDD"), QStringLiteral("11")},
    {QStringLiteral("edtTelefone"), QStringLiteral("32221234")},
    {QStringLiteral("cmbCNAE"), QStringLiteral("6201501")},
    {QStringLiteral("cmbFPAS"), QStringLiteral("515")},
    {QStringLiteral("cmbSimples"), QStringLiteral("1")},
};

// One field made bad: the code the editor shows and the field that takes the focus.
struct TCasoCampo {
    const char *campo;
    const char *valor;
    const char *codigo;
    const char *foco;
};

class EditoresEmpresa : public TTesteEditores
{
protected:
    TfrmEmpresas *Empresas() const { return janela->Painel()->EditorEmpresa(); }
    TfrmResponsavel *Responsavel() const { return janela->Painel()->EditorResponsavel(); }
    QString RazaoGravada(qint64 inscricao) const
    {
        return Valor(QStringLiteral("NO_RAZAO_SOCIAL"),
                     QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(inscricao));
    }
};

TEST_F(EditoresEmpresa, ResponsavelConfereCamposNaOrdemEGravaNoPrimeiroUso)
{
    Executar(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA"));
    const std::vector<TCasoCampo> casos = {
        {"CmbTipo", "", "000129", "CmbTipo"},
        {"edtInscricao", "12345678000196", "000021", "edtInscricao"},
        {"edtRazao", "CONTABIL  SAO JOSE", "000177", "edtRazao"},
        {"EdtNome", "", "000097", "EdtNome"},
        {"edtDDD_contato", "0", "000024", "edtDDD_contato"},
        {"edtTel", "123", "000128", "edtTel"},
        {"edtEmail", "maria.contabil", "000065", "edtEmail"},
        {"edtLogradouro", "", "000096", "edtLogradouro"},
        {"edtBairro", "", "000095", "edtBairro"},
        {"edtCEP", "", "000101", "edtCEP"},
        {"edtCidade", "", "000094", "edtCidade"},
        {"cmbUF", "", "000132", "cmbUF"},
    };
    QWidget pai;
    TfrmResponsavel *editor = TfrmResponsavel::CriarEntrada(&pai);
    pai.show();
    QApplication::setActiveWindow(&pai);
    for (const TCasoCampo &caso : casos) {
        SCOPED_TRACE(caso.campo);
        Digitar(editor, ResponsavelValido);
        Digitar(editor, {{QString::fromLatin1(caso.campo), QString::fromLatin1(caso.valor)}});
        dialogos.mensagens.clear();
        EXPECT_FALSE(editor->SalvarNovo());
        EXPECT_EQ(dialogos.Codigos(), QStringList{QString::fromLatin1(caso.codigo)});
        EXPECT_EQ(Foco(editor), QString::fromLatin1(caso.foco));
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA")), 0);
    }
    Digitar(editor, ResponsavelValido);
    dialogos.mensagens.clear();
    EXPECT_TRUE(editor->SalvarNovo());
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("000035"), QStringLiteral("000078")}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = 12345678000195 AND IC_ESTADO_EMPRESA = "
                                    "'R' AND NU_DDD = 11 AND NO_CONTATO = 'MARIA'")),
              1);
}

TEST_F(EditoresEmpresa, PrimeiraExecucaoCadastraResponsavelPeloFormulario)
{
    Executar(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA"));
    TfrmEntrada entrada(AcoesEntrada());
    entrada.show();
    entrada.OpcaoResponsavel()->setChecked(true);
    entrada.BotaoAvancar()->click();
    ASSERT_NE(entrada.Editor(), nullptr);
    EXPECT_TRUE(entrada.Editor()->isVisible());
    Digitar(entrada.Editor(), ResponsavelValido);
    entrada.BotaoAvancar()->click();
    EXPECT_EQ(entrada.result(), QDialog::Accepted);
    EXPECT_EQ(RazaoGravada(ApoioCadastro::CnpjB), QStringLiteral("CONTABIL SAO JOSE"));
}

// A key typed into the field that holds the focus.
void Teclar(int tecla, const QString &texto = QString())
{
    QWidget *foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(foco, &evento);
}

// In the first-run window the form is typed with Enter as with Tab: a half-typed form is neither
// checked nor stored by the window's default "&Avançar". A full postal code moves on by itself.
TEST_F(EditoresEmpresa, EnterAvancaComoTabSemDispararAvancar)
{
    Executar(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA"));
    TfrmEntrada entrada(AcoesEntrada());
    entrada.show();
    QApplication::setActiveWindow(&entrada);
    entrada.OpcaoResponsavel()->setChecked(true);
    entrada.BotaoAvancar()->click();
    ASSERT_NE(entrada.Editor(), nullptr);
    Digitar(entrada.Editor(), {{QStringLiteral("CmbTipo"), QStringLiteral("1")},
                               {QStringLiteral("edtRazao"), QStringLiteral("CONTABIL")}});
    struct TCaso {
        const char *campo;
        int tecla;
        const char *proximo;
    };
    const TCaso casos[] = {
        {"CmbTipo", Qt::Key_Return, "edtInscricao"},
        {"edtRazao", Qt::Key_Return, "EdtNome"},
        {"edtBairro", Qt::Key_Enter, "edtCEP"},
    };
    dialogos.mensagens.clear();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.campo);
        entrada.Editor()->findChild<QWidget *>(QLatin1String(caso.campo))->setFocus();
        Teclar(caso.tecla);
        EXPECT_EQ(Foco(entrada.Editor()), QString::fromLatin1(caso.proximo));
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.Codigos().join(QLatin1Char(' ')).toStdString();
    EXPECT_NE(entrada.result(), QDialog::Accepted);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA")), 0);

    for (const QChar digito : QStringLiteral("0131010")) {
        Teclar(Qt::Key_0 + digito.digitValue(), QString(digito));
        ASSERT_EQ(Foco(entrada.Editor()), QStringLiteral("edtCEP")) << "not full yet";
    }
    Teclar(Qt::Key_0, QStringLiteral("0"));
    EXPECT_EQ(Foco(entrada.Editor()), QStringLiteral("edtCidade"));
    EXPECT_EQ(Texto(entrada.Editor(), "edtCEP"), QStringLiteral("01310-100"));
}

TEST_F(EditoresEmpresa, ResponsavelAlteradoEmUmaTransacaoOuNada)
{
    // A new inscription takes the place of the party: inserted, the collection header and the
    // previous party's row changed together. The delete of the previous row is refused.
    AbrirJanela();
    SelecionarRaiz();
    Recusar(QStringLiteral("SFGTBG02_EMPRESA"), QStringLiteral("BEFORE DELETE"));
    Comando("acaoAlterar");
    Digitar(Responsavel(), ResponsavelValido);
    dialogos.mensagens.clear();
    Clicar(Responsavel(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("000035"), QStringLiteral("000144")}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(ApoioCadastro::CnpjB)), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R' AND NU_INSCRICAO = %1")
                         .arg(CnpjResponsavel)),
              1);
    EXPECT_TRUE(Responsavel()->BotaoSalvar()->isVisible()) << "the editor stays in alteration";

    Executar(QStringLiteral("DROP TRIGGER T_TESTE_RECUSA"));
    dialogos.mensagens.clear();
    Clicar(Responsavel(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("000035"), QStringLiteral("000001")}));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(CnpjResponsavel)), 0);
    EXPECT_EQ(Linhas().first(), QStringLiteral("0 CONTABIL SAO JOSE"));
    EXPECT_TRUE(janela->Arvore()->isEnabled());
}

TEST_F(EditoresEmpresa, NovaEmpresaConfereCamposNaOrdem)
{
    const std::vector<TCasoCampo> casos = {
        {"cmbTipo", "", "100129", "cmbTipo"},
        {"edtInscricao", "12345678000196", "100021", "edtInscricao"},
        {"edtRazao", "PADARIA   BOM PAO", "100177", "edtRazao"},
        {"edtLogradouro", "", "100096", "edtLogradouro"},
        {"edtBairro", "", "100095", "edtBairro"},
        {"edtCEP", "", "100101", "edtCEP"},
        {"edtCidade", "", "100094", "edtCidade"},
        {"cmbUF", "", "100132", "cmbUF"},
        {"edtDDD", "0", "100024", "edtDDD"},
        {"edtTelefone", "12", "100128", "edtTelefone"},
        {"cmbCNAE", "", "100019", "cmbCNAE"},
        {"cmbFPAS", "", "100070", "cmbFPAS"},
        {"cmbSimples", "", "100125", "cmbSimples"},
    };
    AbrirJanela();
    SelecionarRaiz();
    for (const TCasoCampo &caso : casos) {
        SCOPED_TRACE(caso.campo);
        Comando("acaoNovaEmpresa");
        ASSERT_EQ(janela->Painel()->currentWidget(), Empresas());
        EXPECT_FALSE(janela->Arvore()->isEnabled());
        Digitar(Empresas(), EmpresaValida);
        Digitar(Empresas(), {{QString::fromLatin1(caso.campo), QString::fromLatin1(caso.valor)}});
        dialogos.mensagens.clear();
        Clicar(Empresas(), "btnSalvar");
        EXPECT_EQ(dialogos.Codigos(), QStringList{QString::fromLatin1(caso.codigo)});
        EXPECT_EQ(Foco(Empresas()), QString::fromLatin1(caso.foco));
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = 12345678000195")), 0);
        Clicar(Empresas(), "btnCancelar");
        SelecionarRaiz();
    }
}

TEST_F(EditoresEmpresa, NovaEmpresaGravadaApareceNaArvore)
{
    AbrirJanela();
    SelecionarRaiz();
    Comando("acaoNovaEmpresa");
    Digitar(Empresas(), EmpresaValida);
    dialogos.mensagens.clear();
    Clicar(Empresas(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), (QStringList{QStringLiteral("100035"), QStringLiteral("100078")}));
    EXPECT_EQ(RazaoGravada(ApoioCadastro::CnpjB), QStringLiteral("PADARIA BOM PAO"));
    EXPECT_TRUE(LinhasVisiveis().contains(QStringLiteral("PADARIA BOM PAO")));
    EXPECT_EQ(janela->Registros().Atual().Inscricao, ApoioCadastro::CnpjB);
    EXPECT_TRUE(janela->Arvore()->isEnabled());
    EXPECT_TRUE(Empresas()->BotaoAlterar()->isVisible());

    // The same inscription again is refused as an employer already stored.
    SelecionarRaiz();
    Comando("acaoNovaEmpresa");
    Digitar(Empresas(), EmpresaValida);
    dialogos.mensagens.clear();
    Clicar(Empresas(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("100207")});
    EXPECT_EQ(Texto(Empresas(), "edtInscricao").remove(QRegularExpression(QStringLiteral("[^0-9]"))), QString());
}

TEST_F(EditoresEmpresa, NovaEmpresaDoProprioResponsavelViraA)
{
    AbrirJanela();
    SelecionarRaiz();
    Comando("acaoNovaEmpresa");
    Digitar(Empresas(), {{QStringLiteral("cmbTipo"), QStringLiteral("1")},
                         {QStringLiteral("edtInscricao"), QString::number(CnpjResponsavel)}});
    // Leaving the inscription brings the responsible party's data, with the employer's lists empty.
    Empresas()->VerificarInscricao(true);
    EXPECT_EQ(Texto(Empresas(), "edtRazao"), QStringLiteral("ESCRITORIO RESPONSAVEL"));
    EXPECT_EQ(Texto(Empresas(), "cmbCNAE"), QString());
    TValores resto = EmpresaValida;
    resto.remove(QStringLiteral("edtInscricao"));
    resto[QStringLiteral("edtRazao")] = QStringLiteral("ESCRITORIO NOVO NOME");
    Digitar(Empresas(), resto);
    Clicar(Empresas(), "btnSalvar");
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'A'")), 1);
    EXPECT_EQ(Linhas().first(), QStringLiteral("0 ESCRITORIO NOVO NOME"));
    EXPECT_EQ(janela->Registros().Registros().first().Tipo, QStringLiteral("A"));
}

// A stored CNAE is chosen by its value, a code below 1000000 (stored without its leading zero)
// included.
TEST_F(EditoresEmpresa, CnaeGravadoEscolhidoPeloValor)
{
    const std::pair<int, const char *> casos[] = {{111301, "111301"}, {6201501, "6201501"}};
    AbrirJanela();
    for (const auto &[cnae, item] : casos) {
        SCOPED_TRACE(cnae);
        ASSERT_EQ(Contar(QStringLiteral("SFGTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = %1").arg(cnae)), 1);
        Executar(
            QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NU_IBGE = %1 WHERE NU_INSCRICAO = %2").arg(cnae).arg(Cnpj));
        SelecionarRaiz();
        SelecionarEmpresa(Cnpj);
        EXPECT_EQ(Texto(Empresas(), "cmbCNAE"), QString::fromLatin1(item));
    }
}

TEST_F(EditoresEmpresa, AlteracaoCanceladaRestauraCampos)
{
    AbrirJanela();
    SelecionarEmpresa(Cnpj);
    const QString nome = Texto(Empresas(), "edtRazao");
    Comando("acaoAlterar");
    EXPECT_FALSE(Empresas()->findChild<QLineEdit *>(QStringLiteral("edtInscricao"))->isEnabled());
    Digitar(Empresas(), {{QStringLiteral("edtRazao"), QStringLiteral("OUTRO NOME")}});
    Clicar(Empresas(), "btnCancelar");
    EXPECT_EQ(Texto(Empresas(), "edtRazao"), nome);
    EXPECT_EQ(RazaoGravada(Cnpj), nome);
    EXPECT_TRUE(Empresas()->BotaoAlterar()->isVisible());
    EXPECT_TRUE(janela->Arvore()->isEnabled());
}

TEST_F(EditoresEmpresa, AlteracaoGravaRenomeiaOuDizQueFalhou)
{
    struct TCaso {
        const char *nome;
        bool recusar;
        QStringList codigos;
        QString gravada;
    };
    const std::vector<TCaso> casos = {
        {"a base recusa", true, {QStringLiteral("100035"), QStringLiteral("100144")}, QStringLiteral("EMPRESA %1")},
        {"gravada", false, {QStringLiteral("100035"), QStringLiteral("100001")}, QStringLiteral("PADARIA NOVA")},
    };
    AbrirJanela();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.recusar)
            Recusar(QStringLiteral("SFGTBG02_EMPRESA"), QStringLiteral("BEFORE UPDATE"));
        else
            Executar(QStringLiteral("DROP TRIGGER T_TESTE_RECUSA"));
        SelecionarEmpresa(Cnpj);
        Comando("acaoAlterar");
        Digitar(Empresas(), {{QStringLiteral("edtRazao"), QStringLiteral("PADARIA NOVA")},
                             {QStringLiteral("cmbCNAE"), QStringLiteral("6201501")},
                             {QStringLiteral("edtCEP"), QStringLiteral("01310100")},
                             {QStringLiteral("edtLogradouro"), QStringLiteral("RUA A 1")},
                             {QStringLiteral("edtBairro"), QStringLiteral("CENTRO")},
                             {QStringLiteral("edtCidade"), QStringLiteral("SAO PAULO")},
                             {QStringLiteral("edtDDD"), QStringLiteral("11")},
                             {QStringLiteral("edtTelefone"), QStringLiteral("32221234")}});
        dialogos.mensagens.clear();
        Clicar(Empresas(), "btnSalvar");
        EXPECT_EQ(dialogos.Codigos(), caso.codigos);
        const QString gravada = caso.recusar ? caso.gravada.arg(Cnpj) : caso.gravada;
        EXPECT_EQ(RazaoGravada(Cnpj), gravada);
        EXPECT_TRUE(LinhasVisiveis().contains(gravada));
        EXPECT_TRUE(janela->Arvore()->isEnabled());
    }
}

TEST_F(EditoresEmpresa, EmpresaComVinculoCategoria6ExigeFpas868)
{
    InserirVinculo(1, Cnpj, PisB, 6, QStringLiteral("2015-01-05"));
    AbrirJanela();
    SelecionarEmpresa(Cnpj);
    Comando("acaoAlterar");
    TValores alterados = EmpresaValida;
    alterados.remove(QStringLiteral("cmbTipo"));
    alterados.remove(QStringLiteral("edtInscricao"));
    Digitar(Empresas(), alterados);
    dialogos.mensagens.clear();
    Clicar(Empresas(), "btnSalvar");
    EXPECT_EQ(dialogos.Codigos(), QStringList{QStringLiteral("100429")});
    EXPECT_EQ(Foco(Empresas()), QStringLiteral("cmbFPAS"));
}

TEST_F(EditoresEmpresa, ExclusaoPerguntaConformeVinculosERecusaNaoMudaNada)
{
    GravarVinculo(PisA);
    InserirEmpresa(CnpjOutra, 515);
    AbrirJanela();
    struct TCaso {
        qint64 inscricao;
        bool recusar;
        QStringList codigos;
        bool removida;
    };
    const std::vector<TCaso> casos = {
        {Cnpj, true, {QStringLiteral("100002"), QStringLiteral("100144")}, false},
        {Cnpj, false, {QStringLiteral("100002"), QStringLiteral("100068")}, true},
        {CnpjOutra, false, {QStringLiteral("100036"), QStringLiteral("100068")}, true},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.inscricao);
        if (caso.recusar)
            Recusar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("BEFORE DELETE"));
        else if (Contar(QStringLiteral("RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'T_TESTE_RECUSA'")) > 0)
            Executar(QStringLiteral("DROP TRIGGER T_TESTE_RECUSA"));
        SelecionarEmpresa(caso.inscricao);
        dialogos.mensagens.clear();
        dialogos.respostas = {Resposta::Sim};
        Comando("acaoExcluir");
        EXPECT_EQ(dialogos.Codigos(), caso.codigos);
        const QString nome = QStringLiteral("EMPRESA %1").arg(caso.inscricao);
        EXPECT_EQ(RazaoGravada(caso.inscricao) == QStringLiteral("<sem linha>"), caso.removida);
        EXPECT_EQ(LinhasVisiveis().contains(nome), !caso.removida);
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_INSCRICAO = %1").arg(caso.inscricao)),
                  0 + (caso.removida ? 0 : 1));
    }
}

TEST_F(EditoresEmpresa, InscricaoCompletadaComZerosEMascaraDoTipo)
{
    AbrirJanela();
    SelecionarRaiz();
    Comando("acaoNovaEmpresa");
    auto *tipo = Empresas()->findChild<QComboBox *>(QStringLiteral("cmbTipo"));
    auto *inscricao = Empresas()->findChild<QLineEdit *>(QStringLiteral("edtInscricao"));
    tipo->setCurrentIndex(0);
    inscricao->setText(QStringLiteral("123"));
    tipo->setCurrentIndex(1);
    EXPECT_EQ(TUtilitarios::ExtrairDigitos(inscricao->text()), QString()) << "a CNPJ typed is emptied under CEI";
    inscricao->setText(QStringLiteral("123"));
    emit inscricao->editingFinished();
    EXPECT_EQ(inscricao->text(), QStringLiteral("000000000123"));
    tipo->setCurrentIndex(0);
    inscricao->setText(QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(inscricao->text(), QStringLiteral("11.222.333/0001-81")) << "a pasted CNPJ keeps its digits";
    auto *ddd = Empresas()->findChild<QLineEdit *>(QStringLiteral("edtDDD"));
    ddd->setText(QStringLiteral("61"));
    emit ddd->editingFinished();
    EXPECT_EQ(ddd->text(), QStringLiteral("0061"));
}

} // namespace
