// The printed guides of a closed collection read back as the bank reads them: each copy's barcode
// decodes to the stored 44 digits at its own wide-to-narrow ratio with its quiet zones, the typed
// line and the identifier printed are the stored ones, and the worker statement changes its title
// and shows the payment once the bank settled the guide.
#include "ApoioGuiaImpressa.h"
#include "ApoioRelatorio.h"

#include "uRelGuiaTotalizadora.h"
#include "unCodigoBarrasI25.h"
#include "unDesenhoGuia.h"
#include "unGuiaImpressa.h"
#include "unTGuiaEmpresa.h"

using namespace ApoioMovimento;
using namespace ApoioGuiaImpressa;
using U = TUtilitarios;

namespace
{

// Each test starts from the set-up of the parent class, which closes one collection and keeps its
// identifier, the stored 48-digit typed line and the 44-digit barcode taken from it. The helpers
// below print from that identifier into m_saida.
class GuiaImpressa : public TTesteGuiaFechada
{
protected:
    // The file's guides and, with trabalhadores, its statements, written as a PDF.
    QString Imprimir(bool trabalhadores, TDocumentoGuias *lido = nullptr) const
    {
        // A fresh document on every call, so a print made after Quitar reads the guide again
        // instead of keeping the earlier pages.
        TDocumentoGuias documento = GuiasImpressas::Novo(QStringLiteral("Guias"), QStringLiteral("guias"));
        QString mensagem;
        // EXPECT rather than ASSERT, because googletest's fatal assertions only compile in
        // functions that return void, and this one returns the path.
        EXPECT_TRUE(GuiasImpressas::AdicionarArquivo(documento, identificador, trabalhadores, mensagem))
            << mensagem.toStdString();
        const QString pdf = m_saida.filePath(QStringLiteral("guias.pdf"));
        EXPECT_TRUE(GravarPdf(TDesenhoGuias(documento), pdf));
        // The caller gets the pages themselves, so a test can check their fields next to the text
        // of the PDF.
        if (lido)
            *lido = documento;
        return pdf;
    }

    // The bank's return: bank 1, agency 12345, settled on 16/07/2024.
    void Quitar() const
    {
        TGuiaEmpresa guia;
        guia.CodigoBarras = linha;
        // The guide is found by the stored typed line. A fatal failure here ends only this helper,
        // and the test goes on to print.
        ASSERT_TRUE(guia.LocalizarPorCodigo());
        guia.Banco = QStringLiteral("1");
        guia.Agencia = QStringLiteral("12345");
        // The settlement date is the one the statement must show after the return (16/07/2024).
        // Processing is the next day.
        guia.DataQuitacao = Datas::Codificar(2024, 7, 16);
        guia.DataProcessamento = Datas::Codificar(2024, 7, 17);
        ASSERT_TRUE(guia.GravarRetorno()) << guia.Mensagem.toStdString();
    }
};

TEST_F(GuiaImpressa, CadaViaDecodificaOCodigoGravadoNaSuaRazao)
{
    // Fails with the install hint rather than as an empty decode when the reader is missing.
    ASSERT_TRUE(TemZbar()) << SemZbar;
    // The stored code's own check digits hold: the general one and the typed line's four.
    ASSERT_EQ(codigo.mid(3, 1), U::DigitoModulo11(codigo.left(3) + codigo.mid(4)));
    // The typed line rebuilt from the code must equal the stored one, so RemoverDigitosLinha in
    // the set-up and LinhaDigitavel agree.
    ASSERT_EQ(U::LinhaDigitavel(codigo), linha);

    const QString pdf = Imprimir(false);
    struct TVia {
        const char *nome;
        bool inferior;
        int razao;
    };
    for (const TVia &via : {TVia{"Via Empresa", false, TDesenhoGuias::RazaoViaEmpresa},
                            TVia{"Via Banco", true, TDesenhoGuias::RazaoViaBanco}}) {
        SCOPED_TRACE(via.nome);
        // false renders the upper half (the company copy) and true the lower half (the bank copy).
        // Each is 2480 x 1754 pixels at 300 dpi.
        const QImage metade = MetadePagina(pdf, 1, via.inferior);
        ASSERT_FALSE(metade.isNull());
        // Only Interleaved 2 of 5 is enabled. Exactly one symbol, equal to the 44 digits, must be
        // found in each half.
        EXPECT_EQ(Decodificar(metade, m_saida.path()), QStringList{codigo});
        const TLeituraBarras barras = LerBarras(metade);
        // Start 2 bars, 5 per digit pair, stop 2.
        EXPECT_EQ(barras.barras.size(), 2 + 22 * 5 + 2);
        // With a narrow bar of three pixels, a ratio of 3 expects wide bars of about nine pixels.
        // The 0.3 allows for rasterising.
        EXPECT_NEAR(barras.Razao(), via.razao, 0.3);
        // The quiet zones are at least ten narrow bars on each side, for example 30 pixels when
        // the narrow bar is 3.
        EXPECT_GE(barras.margemEsquerda, 10 * barras.Estreita());
        EXPECT_GE(barras.margemDireita, 10 * barras.Estreita());
    }
}

TEST_F(GuiaImpressa, TextoDasDuasViasComALinhaEOIdentificadorGravados)
{
    const QString texto = TextoPdf(Imprimir(false));
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext (poppler-utils) é instalado por scripts/install-deps.sh";
    // The 48 digits as four groups of 12. Each group appears once per copy, so twice in the text.
    for (int grupo = 0; grupo < 4; ++grupo)
        EXPECT_EQ(texto.count(linha.mid(grupo * 12, 12)), 2) << "group " << grupo + 1 << " on both copies";
    // Characters 27 to 43 of the code, 17 digits, are the guide's identifier, as IdentificadorGuia
    // returns in CamposImpressos.
    const QString numeroGuia = codigo.mid(27, 17);
    EXPECT_EQ(texto.count(numeroGuia), 2);
    // Each copy names itself once, unlike the fixed headings below, which appear on both copies.
    EXPECT_EQ(texto.count(QStringLiteral("Via Empresa")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("Via Banco")), 1);
    for (const char *fixo :
         {"TORV - Guia de Recolhimento Rescisório do FGTS", "11- Identificador", "12- Total a Recolher",
          "11-Qtd Trabalhador", "13- Data de Validade =", "Atenção: não receber após Validade", "Código de Barras",
          "Autenticação mecânica", "Versão do Aplicativo: "})
        EXPECT_EQ(texto.count(QString::fromUtf8(fixo)), 2) << fixo;
    // The employer as its record 10 carried it, in the printed formats.
    for (const QString &campo :
         {QStringLiteral("11.222.333/0001-81"), QStringLiteral("01.310-100"), QStringLiteral("RUA DAS FLORES 100"),
          QStringLiteral("15/07/2024"), QStringLiteral("672,00"), QStringLiteral("11-33334444")})
        EXPECT_EQ(texto.count(campo), 2) << campo.toStdString() << "\n" << texto.toStdString();
}

TEST_F(GuiaImpressa, ComprovanteSoComPagamentoDepoisDaQuitacao)
{
    TDocumentoGuias documento;
    QString texto = TextoPdf(Imprimir(true, &documento));
    // With trabalhadores, page 0 is the guide and page 1 is the worker statement. Before
    // settlement it has the demonstrative title and no payment section.
    ASSERT_EQ(documento.QuantidadeGuias(), 1);
    ASSERT_EQ(documento.QuantidadeComprovantes(), 1);
    const auto &pendente = std::get<TComprovanteImpresso>(documento.Paginas[1]);
    EXPECT_EQ(pendente.Titulo, GuiasImpressas::TituloDemonstrativo);
    EXPECT_TRUE(texto.contains(GuiasImpressas::TituloDemonstrativo));
    EXPECT_FALSE(texto.contains(QStringLiteral("Informações de Pagamento da Guia")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Identificador: ") + codigo.mid(27, 17))) << texto.toStdString();
    // The twenty amounts add up to the guide's total; the worker's share is deposits and JAM.
    EXPECT_EQ(pendente.ValorEmpresa, QStringLiteral("672,00"));
    EXPECT_EQ(pendente.Nome, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(pendente.Categoria, QStringLiteral("01"));

    Quitar();
    // The document is rebuilt after the return. The statement now has the receipt title, the bank
    // and agency formatted as "001/1234-5", and the settlement date.
    texto = TextoPdf(Imprimir(true, &documento));
    const auto &quitado = std::get<TComprovanteImpresso>(documento.Paginas[1]);
    EXPECT_EQ(quitado.Titulo, GuiasImpressas::TituloComprovante);
    EXPECT_TRUE(texto.contains(GuiasImpressas::TituloComprovante));
    EXPECT_TRUE(texto.contains(QStringLiteral("001/1234-5"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("16/07/2024")));
}

TEST_F(GuiaImpressa, GuiasDaListaComOTotalEAQuantidadeDaLista)
{
    // The consultation's entry decides the printed total and count, not the stored total.
    const TListaDadoEmpresa lista = {{linha, 1234.5, 3}};
    TDocumentoGuias documento;
    QString mensagem;
    ASSERT_TRUE(GuiasImpressas::AdicionarGuias(documento, lista, QStringLiteral("NO_RAZAO_SOCIAL"), mensagem));
    ASSERT_EQ(documento.QuantidadeGuias(), 1);
    const auto &guia = std::get<TGuiaImpressa>(documento.Paginas[0]);
    EXPECT_EQ(guia.Total, QStringLiteral("1.234,50"));
    EXPECT_EQ(guia.QtdTrabalhadores, QStringLiteral("3"));
    EXPECT_EQ(guia.CodigoBarras, codigo);
    EXPECT_EQ(guia.Empresa.Identificador, codigo.mid(27, 17));

    TRelGuiaTotalizadora relatorio;
    const ApoioRelatorio::TVisualizacao vista =
        ApoioRelatorio::Visualizar([&] { EXPECT_TRUE(relatorio.ImprimirGuias(lista, QString())); });
    EXPECT_TRUE(vista.aberta);
    EXPECT_EQ(vista.paginas, 1);
    // A code that is no guide prints nothing.
    const ApoioRelatorio::TVisualizacao nada = ApoioRelatorio::Visualizar([&] {
        // 48 ones match no stored guide. Printing fails, no preview opens, and the message is
        // "0178".
        EXPECT_FALSE(relatorio.ImprimirGuias({{QString(48, QLatin1Char('1')), 1, 1}}, QString()));
    });
    EXPECT_FALSE(nada.aberta);
    EXPECT_EQ(relatorio.Mensagem, QStringLiteral("0178"));
}

TEST_F(GuiaImpressa, ArquivoSemGuiasNaoDaPaginas)
{
    TDocumentoGuias documento;
    QString mensagem;
    // An identifier with no guides is accepted but adds no pages. Writing that empty document then
    // returns false and leaves no file.
    EXPECT_TRUE(GuiasImpressas::AdicionarArquivo(documento, QString(30, QLatin1Char('1')), true, mensagem));
    EXPECT_TRUE(documento.Paginas.isEmpty());
    const QString pdf = m_saida.filePath(QStringLiteral("vazio.pdf"));
    EXPECT_FALSE(GravarPdf(TDesenhoGuias(documento), pdf));
    EXPECT_FALSE(QFile::exists(pdf));
    // A three-character identifier is refused with "0451".
    EXPECT_FALSE(GuiasImpressas::AdicionarArquivo(documento, QStringLiteral("123"), true, mensagem));
    EXPECT_EQ(mensagem, QStringLiteral("0451"));
}

TEST(FormatosGuia, CamposImpressos)
{
    struct TCaso {
        const char *nome;
        QString obtido;
        const char *esperado;
    };
    // The cases show the bank zero-filled to three digits and the agency to five, split as 4-1:
    // "123" becomes "0012-3". A seven-digit CEP gets its leading zero back. The bond key reads
    // "01234567890" + "01032010" + "1": the number in 11 digits, the date as day, month, year,
    // then the last argument.
    const TCaso casos[] = {
        {"bank 1 and agency 12345", GuiasImpressas::FormatarBancoAgencia("1", "12345"), "001/1234-5"},
        {"short agency zero-filled", GuiasImpressas::FormatarBancoAgencia("104", "123"), "104/0012-3"},
        {"no bank data", GuiasImpressas::FormatarBancoAgencia("", ""), ""},
        {"CEP", GuiasImpressas::FormatarCEP("01310100"), "01.310-100"},
        {"CEP that lost its leading zero", GuiasImpressas::FormatarCEP("1310100"), "01.310-100"},
        {"no CEP", GuiasImpressas::FormatarCEP(""), ""},
        {"identifier",
         GuiasImpressas::IdentificadorGuia(QStringLiteral("858") + QString(24, '0') + "12345678901234567"),
         "12345678901234567"},
        {"key of a bond", GuiasImpressas::ChaveComprovante(1234567890, Datas::Codificar(2010, 3, 1), 1),
         "01234567890010320101"},
    };
    for (const TCaso &c : casos)
        EXPECT_EQ(c.obtido, QString::fromUtf8(c.esperado)) << c.nome;
}

TEST(FormatosGuia, InscricaoPorTipo)
{
    TGuiaEmpresa guia;
    // Type 1 gets the mask "11.222.333/0001-81". Type 2 only loses its leading zeros, so
    // "00123456789012" becomes "123456789012".
    guia.Empresa().TipoInscricao = 1;
    guia.Empresa().Inscricao = QStringLiteral("11222333000181");
    EXPECT_EQ(GuiasImpressas::EmpresaImpressa(guia).Inscricao, QStringLiteral("11.222.333/0001-81"));
    guia.Empresa().TipoInscricao = 2;
    guia.Empresa().Inscricao = QStringLiteral("00123456789012");
    EXPECT_EQ(GuiasImpressas::EmpresaImpressa(guia).Inscricao, QStringLiteral("123456789012"));
}

// ------------------------------------------------------------------------------ the encoder

TEST(CodigoBarrasI25, OsPadroesPropriosSaoOsDaBibliotecaNaRazao3)
{
    const QStringList casos = {QStringLiteral("0123456789"), QStringLiteral("9876543210"), QStringLiteral("00"),
                               QStringLiteral("858000000067200239202407150000000000000001")};
    for (const QString &digitos : casos) {
        // The encoder at ratio 3 must give the library's bars and module count for each case, the
        // 42-digit one included.
        const TBarrasI25 proprios = CodigoBarrasI25::Codificar(digitos, 3);
        const TBarrasI25 biblioteca = CodigoBarrasI25::CodificarBiblioteca(digitos);
        ASSERT_FALSE(biblioteca.Vazio()) << digitos.toStdString();
        EXPECT_EQ(proprios.Barras, biblioteca.Barras) << digitos.toStdString();
        EXPECT_EQ(proprios.Modulos, biblioteca.Modulos);
    }
}

TEST(CodigoBarrasI25, LarguraDependeDaRazao)
{
    const QString codigo = QString(44, QLatin1Char('7'));
    // Each digit: three narrow and two wide elements; start four narrow; stop one wide, two narrow.
    for (const int razao : {2, 3}) {
        const TBarrasI25 barras = CodigoBarrasI25::Barras(codigo, razao);
        // A worked count: ratio 3 gives 44 x 9 + 4 + 3 + 2 = 405 modules, and ratio 2 gives 44 x 7
        // + 8 = 316.
        EXPECT_EQ(barras.Modulos, 44 * (3 + 2 * razao) + 4 + razao + 2) << razao;
        for (const TBarra &b : barras.Barras)
            EXPECT_TRUE(b.Largura == 1 || b.Largura == razao);
    }
    // The bank's 103 mm at the ratio 3.
    EXPECT_NEAR(CodigoBarrasI25::LarguraMm(CodigoBarrasI25::Barras(codigo, 3)) - 2 * CodigoBarrasI25::MargemMm, 103,
                0.2);
}

TEST(CodigoBarrasI25, TextoQueNaoSeCodificaNaoDaBarras)
{
    // An empty text, an odd digit count, a letter and a space all give no bars, at both ratios.
    for (const QString &texto : {QString(), QStringLiteral("123"), QStringLiteral("12A4"), QStringLiteral("12 4")})
        for (const int razao : {2, 3}) {
            EXPECT_TRUE(CodigoBarrasI25::Barras(texto, razao).Vazio()) << texto.toStdString() << " " << razao;
            EXPECT_TRUE(CodigoBarrasI25::Codificar(texto, razao).Vazio());
        }
    // A ratio of 4 gives nothing, even for two valid digits.
    EXPECT_TRUE(CodigoBarrasI25::Codificar(QStringLiteral("12"), 4).Vazio());
}

} // namespace
