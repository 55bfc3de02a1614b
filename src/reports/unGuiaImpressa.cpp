/*
 * Turns guide records into the printable pages of a guide document. Employer guides take their
 * fields and barcode line from TGuiaEmpresa rows, plus the totals of a TListaDadoEmpresa entry.
 * Worker statements are built from TGuiaTrabalhador rows, each under the employer block of its
 * guide. Novo starts the document, and AdicionarGuias, AdicionarComprovantes and AdicionarArquivo
 * walk the guide cursors and append pages to its single Paginas list in print order.
 * AdicionarArquivo relies on AdicionarGuias appending its guides at the end of that list, so it
 * can index back into them to give each worker statement its employer.
 */
#include "unGuiaImpressa.h"

#include "unCodigoBarrasI25.h"
#include "unDesenhoGuia.h"
#include "unEmpresa.h"
#include "unPastas.h"
#include "unRescisao.h"
#include "unTGuiaTrabalhador.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QFile>
#include <QHash>
#include <algorithm>

namespace GuiasImpressas
{

namespace
{

using U = TUtilitarios;

// Message code that AdicionarGuias sets when a guide's stored line cannot be printed as a barcode.
const QString kSemCodigoBarras = QStringLiteral("0493");

// A date as the guides print it: blank when empty.
QString Data(TDateTime data)
{
    // Any value not above zero counts as empty.
    return data > 0 ? Datas::Formatar(data, QStringLiteral("dd/MM/yyyy")) : QString();
}

// Left-pads with zeros to largura digits without cutting longer numbers: Zeros(42, 5) gives
// "00042", Zeros(123456, 5) gives "123456".
QString Zeros(qint64 numero, int largura)
{
    return QStringLiteral("%1").arg(numero, largura, 10, QLatin1Char('0'));
}

// A CNPJ for inscription type 1, any other type the stored digits.
QString Inscricao(int tipo, qint64 numero)
{
    return tipo == 1 ? U::FormatarCNPJ(QString::number(numero)) : QString::number(numero);
}

// Matches the listed entry by barcode, ignoring surrounding spaces on both sides, and the first
// match wins on duplicates. Returns null when none matches. The pointer points into lista and is
// valid only while lista lives.
const TDadoEmpresa *Dado(const TListaDadoEmpresa &lista, const QString &codigo)
{
    for (const TDadoEmpresa &d : lista)
        if (d.CodigoBarras.trimmed() == codigo.trimmed())
            return &d;
    return nullptr;
}

// Builds one employer guide page from the cursor's current row. Total and worker count fall back
// to zero when the code has no entry in lista. The typed line is the trimmed stored code cut into
// four 12-character slices, so a code shorter than 48 leaves short or empty slices, which
// CodigoImprimivel then rejects.
TGuiaImpressa GuiaImpressa(TGuiaEmpresa &guia, const TListaDadoEmpresa &lista)
{
    TGuiaImpressa impressa;
    impressa.Empresa = EmpresaImpressa(guia);
    const TDadoEmpresa *dado = Dado(lista, guia.CodigoBarras);
    impressa.Total = U::FormatarMoeda(dado ? dado->Total : 0.0);
    impressa.QtdTrabalhadores = QString::number(dado ? dado->QtdTrabalhadores : 0);
    impressa.CodigoBarras = U::RemoverDigitosLinha(guia.CodigoBarras.trimmed());
    for (int i = 0; i < 4; ++i)
        impressa.GruposLinha << guia.CodigoBarras.trimmed().mid(i * 12, 12);
    return impressa;
}

// A guide prints only with its barcode on both copies: a stored line of 48 digits whose bars
// both ratios encode.
bool CodigoImprimivel(const TGuiaImpressa &guia)
{
    // Rejoining the four slices gives back at most the first 48 characters of the stored line.
    const QString linha = guia.GruposLinha.join(QString());
    if (linha.size() != 48 || !U::SomenteNumeros(linha))
        return false;
    // The bars must come out non-empty at each of the two ratios the copies are drawn with.
    for (const int razao : {TDesenhoGuias::RazaoViaEmpresa, TDesenhoGuias::RazaoViaBanco})
        if (CodigoBarrasI25::Barras(guia.CodigoBarras, razao).Vazio())
            return false;
    return true;
}

// The statement of every row of the worker guides, each under the employer of its code.
void AdicionarLinhas(TDocumentoGuias &documento, TGuiaTrabalhador &trabalhadores,
                     const QHash<QString, TEmpresaImpressa> &empresas)
{
    // Consumes the cursor from its current row to its end. A code missing from empresas gets a
    // default-constructed, all-blank employer block instead of failing.
    for (; !trabalhadores.Fim(); trabalhadores.Proximo())
        documento.Paginas.append(
            ComprovanteImpresso(empresas.value(trabalhadores.CodigoBarras.trimmed()), trabalhadores));
}

} // namespace

TDocumentoGuias Novo(const QString &titulo, const QString &arquivo)
{
    TDocumentoGuias documento;
    documento.Titulo = titulo;
    documento.DataImpressao = QDateTime::currentDateTime();
    // Seconds in the stamp let two documents made in the same minute get different names.
    documento.NomeArquivo =
        QStringLiteral("%1_%2.pdf").arg(arquivo, documento.DataImpressao.toString(QStringLiteral("yyyyMMdd_HHmmss")));
    documento.Versao = U::VersaoSistema(true);
    // Logotipo is left empty when this image file is absent.
    const QString logotipo = Pastas::Caminho(QStringLiteral("TORC/_img/FGTS.bmp"));
    if (QFile::exists(logotipo))
        documento.Logotipo = logotipo;
    return documento;
}

QString FormatarBancoAgencia(const QString &banco, const QString &agencia)
{
    // Example: banco "1" with agência "12345" gives "001/1234-5", where the last agência character
    // becomes the digit after a hyphen and both parts are left-padded with zeros. Agência "123"
    // gives "0012-3", and an empty agência with a bank gives "001/000000". The result is blank
    // only when both inputs are blank, and longer parts are not cut.
    const QString a = agencia.trimmed();
    if (banco.trimmed().isEmpty() && a.isEmpty())
        return QString();
    const QString comDigito = a.isEmpty() ? a : a.left(a.size() - 1) + QLatin1Char('-') + a.right(1);
    return banco.trimmed().rightJustified(3, QLatin1Char('0')) + QLatin1Char('/') +
           comDigito.rightJustified(6, QLatin1Char('0'));
}

QString FormatarCEP(const QString &cep)
{
    // Only the digits count: "1234567" pads to "01234567" and prints "01.234-567". More than eight
    // digits are not cut, so the extras stay after the hyphen.
    const QString d = U::ExtrairDigitos(cep);
    if (d.isEmpty())
        return QString();
    const QString oito = d.rightJustified(8, QLatin1Char('0'));
    return oito.left(2) + QLatin1Char('.') + oito.mid(2, 3) + QLatin1Char('-') + oito.mid(5);
}

QString IdentificadorGuia(const QString &codigoBarras)
{
    // Takes characters 28 to 44, counting from 1; a shorter code gives a shorter or empty
    // identifier. EmpresaImpressa passes it the line with its check digits removed.
    return codigoBarras.mid(27, 17).trimmed();
}

QString ChaveComprovante(qint64 pis, TDateTime admissao, int categoria)
{
    // Example: PIS 12345678901, admission 5 March 2020 and category 1 give "12345678901050320201".
    // The category is not padded, so keys of one- and two-digit categories differ in length.
    return Zeros(pis, 11) + Datas::Formatar(admissao, QStringLiteral("ddMMyyyy")) + QString::number(categoria);
}

TEmpresaImpressa EmpresaImpressa(TGuiaEmpresa &guia)
{
    TEmpresaImpressa e;
    // Every field is read from the cursor's current row, so the caller must position guia first.
    TEmpresa &empresa = guia.Empresa();
    e.RazaoSocial = empresa.RazaoSocial;
    e.Inscricao = Inscricao(empresa.TipoInscricao, empresa.Inscricao.toLongLong());
    e.Endereco = empresa.Endereco().Logradouro;
    e.Contato = empresa.DDD + QLatin1Char('-') + empresa.Telefone;
    e.CEP = FormatarCEP(empresa.Endereco().CEP);
    e.Bairro = empresa.Endereco().Bairro;
    e.Municipio = empresa.Endereco().Localidade;
    e.UF = empresa.Endereco().UF;
    e.FPAS = empresa.FPAS;
    e.Simples = QString::number(empresa.Simples);
    e.CNAE = empresa.CNAE;
    e.Identificador = IdentificadorGuia(U::RemoverDigitosLinha(guia.CodigoBarras.trimmed()));
    e.Validade = Data(guia.DataRecolhimento);
    // Any settlement date marks the guide settled, and that choice also selects the statement
    // title in ComprovanteImpresso.
    e.Quitada = guia.DataQuitacao > 0;
    e.BancoAgencia = FormatarBancoAgencia(guia.Banco, guia.Agencia);
    e.Quitacao = Data(guia.DataQuitacao);
    return e;
}

TComprovanteImpresso ComprovanteImpresso(const TEmpresaImpressa &empresa, TGuiaTrabalhador &guia)
{
    const TTrabalhador &t = guia.Trabalhador();
    const TVinculo &v = guia.Vinculo();
    const TRescisao &r = guia.Rescisao();
    TComprovanteImpresso c;
    c.Empresa = empresa;
    c.Titulo = empresa.Quitada ? TituloComprovante : TituloDemonstrativo;
    // A zero inscription means no service taker, and the field then stays blank.
    if (v.InscricaoTomador != 0)
        c.InscricaoTomador = Inscricao(v.TipoInscricaoTomador, v.InscricaoTomador);
    c.Nome = t.Nome;
    c.PIS = U::FormatarPIS(t.PIS);
    c.Admissao = Data(v.DataAdmissao);
    c.Opcao = Data(v.DataOpcao);
    const qint64 ctps = U::TextoParaInteiroLongo(t.CTPS);
    // Card and series are padded to 7 and 5 digits: 1234 and 1 give "0001234/00001". Without a
    // non-zero card number the field stays blank.
    if (ctps != 0)
        c.CTPS = Zeros(ctps, 7) + QLatin1Char('/') + Zeros(U::TextoParaInteiroLongo(t.SerieCTPS), 5);
    c.Nascimento = Data(t.DataNascimento);
    c.Categoria = Zeros(v.Categoria, 2);
    c.Afastamento = Data(v.DataMovimentacao) + QStringLiteral(" - ") + v.CodigoMovimentacao;
    c.AvisoPrevio = QString::number(v.AvisoPrevio);
    c.Dissidio = Data(r.DataDissidio);
    c.RemuneracaoAnterior = U::FormatarMoeda(r.RemuneracaoAnterior);
    c.RemuneracaoRescisao = U::FormatarMoeda(r.RemuneracaoRescisao);
    c.AvisoPrevioIndenizado = U::FormatarMoeda(r.AvisoPrevio);
    c.Saldo = U::FormatarMoeda(r.SaldoRescisorio);

    // Each portion is one column of Valores; the four kinds are its rows.
    const std::array<const TParcelaRescisao *, 4> parcelas = {&r.ParcelaAnteriorRescisao, &r.ParcelaRescisao,
                                                              &r.ParcelaAvisoPrevio, &r.ParcelaMultaRescisoria};
    // Summed in cents, so that the totals are the sums of the amounts printed.
    const auto centavos = [](double valor) { return qRound64(valor * 100); };
    qint64 trabalhador = 0;
    qint64 devido = 0;
    for (int p = 0; p < 4; ++p) {
        const TParcelaRescisao &parcela = *parcelas[p];
        // The fine row adds the fine and its contribution. Example: deposit 10.50, JAM 0.25, fine
        // 4.20, fine contribution 1.05 and contribution 0.50 give 1050, 25, 525 and 50 cents.
        const std::array<qint64, 4> valores = {centavos(parcela.Deposito), centavos(parcela.Jam),
                                               centavos(parcela.Multa) + centavos(parcela.MultaContribuicao),
                                               centavos(parcela.Contribuicao)};
        for (int tipo = 0; tipo < 4; ++tipo) {
            c.Valores[tipo][p] = U::FormatarMoeda(valores[tipo] / 100.0);
            devido += valores[tipo];
        }
        // The worker's value is deposit plus JAM of every portion, while devido sums all four
        // kinds. With the example above in one portion and the others zero, these come to 1075
        // cents (10.75) and 1650 cents (16.50).
        trabalhador += valores[0] + valores[1];
    }
    c.ValorTrabalhador = U::FormatarMoeda(trabalhador / 100.0);
    c.ValorEmpresa = U::FormatarMoeda(devido / 100.0);
    return c;
}

bool AdicionarGuias(TDocumentoGuias &documento, const TListaDadoEmpresa &lista, const QString &ordem, QString &mensagem)
{
    // Codes are passed as listed, untrimmed. An empty list adds nothing and is not a failure.
    QStringList codigos;
    for (const TDadoEmpresa &d : lista)
        codigos << d.CodigoBarras;
    if (codigos.isEmpty())
        return true;
    TGuiaEmpresa guias;
    // A failed listing with no message is taken as nothing found rather than as an error.
    if (!guias.ListarPorCodigos(codigos, ordem) && !guias.Mensagem.isEmpty()) {
        mensagem = guias.Mensagem;
        return false;
    }
    // Pages are collected apart and appended only after every guide passes CodigoImprimivel, so
    // one bad line leaves the document without any guide of this call.
    QList<TGuiaImpressa> impressas;
    for (; !guias.Fim(); guias.Proximo()) {
        impressas.append(GuiaImpressa(guias, lista));
        if (!CodigoImprimivel(impressas.last())) {
            mensagem = kSemCodigoBarras;
            return false;
        }
    }
    for (TGuiaImpressa &guia : impressas)
        documento.Paginas.append(std::move(guia));
    return true;
}

bool AdicionarComprovantes(TDocumentoGuias &documento, const QString &codigo, const QStringList &chaves,
                           const QString &ordem, QString &mensagem)
{
    TGuiaEmpresa guia;
    guia.CodigoBarras = codigo;
    // A guide not found with no message returns true with nothing added; with a message it returns
    // false.
    if (!guia.LocalizarPorCodigo()) {
        mensagem = guia.Mensagem;
        return guia.Mensagem.isEmpty();
    }
    TGuiaTrabalhador trabalhadores;
    trabalhadores.CodigoBarras = guia.CodigoBarras;
    if (!trabalhadores.ListarDaGuia(chaves, ordem) && !trabalhadores.Mensagem.isEmpty()) {
        mensagem = trabalhadores.Mensagem;
        return false;
    }
    // The employer block is built once from the located guide and shared by every statement. Its
    // key is the trimmed code, matching how AdicionarLinhas looks it up.
    AdicionarLinhas(documento, trabalhadores, {{guia.CodigoBarras.trimmed(), EmpresaImpressa(guia)}});
    return true;
}

bool AdicionarArquivo(TDocumentoGuias &documento, const QString &identificador, bool trabalhadores, QString &mensagem)
{
    TListaDadoEmpresa lista;
    TGuiaEmpresa resumo;
    if (!resumo.ResumirArquivo(identificador, lista)) {
        mensagem = resumo.Mensagem;
        return false;
    }
    // Index of the first guide this call adds, so the lookup below covers only these pages.
    const qsizetype primeira = documento.Paginas.size();
    if (!AdicionarGuias(documento, lista, QStringLiteral("NU_INSCRICAO_GUIA"), mensagem))
        return false;
    // Without workers requested, or when the file has no guides, only the guide pages are added.
    if (!trabalhadores || lista.isEmpty())
        return true;
    QHash<QString, TEmpresaImpressa> empresas;
    for (qsizetype i = primeira; i < documento.Paginas.size(); ++i) {
        // std::get cannot fail here, because every page from primeira on was appended by
        // AdicionarGuias as a guide.
        const TGuiaImpressa &guia = std::get<TGuiaImpressa>(documento.Paginas[i]);
        // Keyed by the rejoined typed line, which AdicionarLinhas compares with each worker row's
        // trimmed code. A worker whose code matches no guide prints with a blank employer block.
        empresas.insert(guia.GruposLinha.join(QString()), guia.Empresa);
    }
    TGuiaTrabalhador guias;
    if (!guias.ListarDoArquivo(identificador, QStringLiteral("NO_EMPREGADO")) && !guias.Mensagem.isEmpty()) {
        mensagem = guias.Mensagem;
        return false;
    }
    AdicionarLinhas(documento, guias, empresas);
    return true;
}

} // namespace GuiasImpressas

int TDocumentoGuias::QuantidadeGuias() const
{
    return static_cast<int>(std::count_if(Paginas.cbegin(), Paginas.cend(), [](const auto &pagina) {
        return std::holds_alternative<TGuiaImpressa>(pagina);
    }));
}

int TDocumentoGuias::QuantidadeComprovantes() const
{
    // Paginas holds only guides and statements, so every page that is not a guide is a statement.
    return static_cast<int>(Paginas.size()) - QuantidadeGuias();
}
