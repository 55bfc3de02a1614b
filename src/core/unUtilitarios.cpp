#include "unUtilitarios.h"

#include "unExcecoes.h"
#include "unListaSelecao.h"
#include "unNegocio.h"
#include "unPastas.h"
#include "unTDBUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeinfo>

thread_local QString CodigoErroConversao;
thread_local QString ValorErroConversao;

namespace
{

const QString kTituloSistema = QStringLiteral("TORV Eletrônica");

void LimparErroConversao()
{
    CodigoErroConversao.clear();
    ValorErroConversao.clear();
}

void ErroConversao(const QString &codigo, const QString &valor)
{
    CodigoErroConversao = codigo;
    ValorErroConversao = valor;
}

QString NomeClasse(const std::exception &erro)
{
    if (const auto *e = dynamic_cast<const EErro *>(&erro))
        return e->NomeClasse();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> nome(abi::__cxa_demangle(typeid(erro).name(), nullptr, nullptr, &status),
                                                 std::free);
    return QString::fromLatin1(status == 0 && nome ? nome.get() : typeid(erro).name());
}

QString MensagemExcecao(const std::exception &erro)
{
    if (const auto *e = dynamic_cast<const EErro *>(&erro))
        return e->Mensagem();
    return QString::fromLocal8Bit(erro.what());
}

// Sum of digit × weight, weights applied from the left.
int SomaPonderada(const QString &digitos, const int *pesos, int quantidade)
{
    int soma = 0;
    for (int i = 0; i < quantidade; ++i)
        soma += digitos[i].digitValue() * pesos[i];
    return soma;
}

int DigitoCNPJ(int soma)
{
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// Masks a text of digits: each '0' of the mask takes the next character.
QString AplicarMascara(const QString &texto, const QString &mascara)
{
    QString saida;
    int i = 0;
    for (const QChar m : mascara) {
        if (i >= texto.size())
            break;
        if (m == QLatin1Char('0'))
            saida += texto[i++];
        else
            saida += m;
    }
    return saida;
}

} // namespace

// ------------------------------------------------------------------------------ coded messages

QString TUtilitarios::TextoMensagem(const QString &codigo, TTipoDialogo &tipo, const QString &parametro)
{
    if (codigo.trimmed().isEmpty())
        throw ENegocio(QStringLiteral("Código de mensagem inválida: '%1'").arg(codigo));
    const QString numero = codigo.right(4);
    QString texto;
    try {
        if (!BancoDados())
            throw EBancoDados(QStringLiteral("A base de dados não está aberta."));
        // Only a numeric code reaches the query; anything else simply has no text.
        const TResultadoPtr r =
            SomenteNumeros(numero)
                ? BancoDados()->OpenQuery(
                      QStringLiteral(
                          "SELECT NU_MENSAGEM, DE_MENSAGEM FROM  SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = ") +
                      numero)
                : std::make_unique<TResultado>();
        if (!r->Vazio()) {
            texto = r->Campo(QStringLiteral("DE_MENSAGEM")).AsString();
            if (codigo.size() == 6)
                texto = codigo + QStringLiteral(" - ") + texto;
        } else {
            texto = QStringLiteral("Mensagem não encontrada - ") + codigo;
            tipo = TTipoDialogo::Erro;
        }
    } catch (const EErro &) {
        texto = QStringLiteral("Não foi possível acessar a base de dados");
        tipo = TTipoDialogo::Erro;
    }
    return CompletarMensagem(numero.toInt(), texto, parametro);
}

QString TUtilitarios::CompletarMensagem(int numero, QString texto, const QString &parametro)
{
    const qsizetype e = texto.indexOf(QLatin1Char('&'));
    if (e < 0)
        return texto;
    QString valor = parametro;
    if (valor.isEmpty() && numero == 201)
        valor = Datas::Vazia(DataEdital) ? QStringLiteral("(nenhum pacote de índices do FGTS foi importado)")
                                         : TextoPeriodoProRata(true);
    texto.replace(e, 1, valor);
    return texto;
}

int TUtilitarios::MostrarMensagem(const QString &codigo, TTipoDialogo tipo, int ajuda, const QString &parametro,
                                  int botaoPadrao, int botoes)
{
    (void)ajuda;
    const QString texto = TextoMensagem(codigo, tipo, parametro);
    return Dialogos().Mostrar(texto, tipo, botaoPadrao, botoes);
}

void TUtilitarios::MostrarMensagemOperacao(const QString &prefixo, int resultado)
{
    static const char *const sufixos[] = {"0078", "0001", "0068"};
    if (resultado < 0 || resultado > 2)
        return;
    MostrarMensagem(prefixo + QLatin1String(sufixos[resultado]), TTipoDialogo::Informacao);
}

// ------------------------------------------------------------------------------ error handler

QString TUtilitarios::CaminhoLogErro()
{
    return Pastas::Caminho(QStringLiteral("LogErro.log"));
}

bool TUtilitarios::SubstituirArquivo(const QString &origem, const QString &destino)
{
    return std::rename(QFile::encodeName(origem).constData(), QFile::encodeName(destino).constData()) == 0;
}

void TUtilitarios::RegistrarReparo(const QString &texto)
{
    QFile log(CaminhoLogErro());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream saida(&log);
    saida.setEncoding(QStringConverter::Utf8);
    saida << '\n'
          << "Data e Hora: " << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) << '\n'
          << "Reparo: " << texto << '\n';
}

void TUtilitarios::TratarExcecao(const QString &origem, const std::exception &erro)
{
    (void)origem;
    const QString texto = QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados.");
    QFile log(CaminhoLogErro());
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        QTextStream saida(&log);
        saida.setEncoding(QStringConverter::Utf8);
        const QString traco(68, QLatin1Char('-'));
        saida << '\n' << traco << '\n';
        saida << "Data e Hora: " << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
              << '\n';
        saida << "Erro: " << texto << '\n';
        saida << "Erro Técnico: " << MensagemExcecao(erro) << '\n';
        saida << "Tipo de Erro: " << NomeClasse(erro) << '\n';
        const QString janela = Dialogos().NomeJanelaAtiva();
        if (!janela.isEmpty())
            saida << "Form: " << janela << '\n';
        const QString controle = Dialogos().NomeControleFoco();
        if (!controle.isEmpty())
            saida << "Controle: " << controle << '\n';
        saida << traco << '\n' << '\n';
    }
    Dialogos().CaixaErroSistema(texto, kTituloSistema);
}

// ------------------------------------------------------------------------------ text tests

bool TUtilitarios::SomenteNumeros(const QString &texto)
{
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool TUtilitarios::SomenteLetras(const QString &texto)
{
    for (const QChar c : texto) {
        const bool letra =
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        if (!letra && c != QLatin1Char(' '))
            return false;
    }
    return true;
}

bool TUtilitarios::TodosZeros(const QString &texto, int tamanho)
{
    return texto.size() == tamanho && texto.count(QLatin1Char('0')) == tamanho;
}

bool TUtilitarios::TodosNoves(const QString &texto, int tamanho)
{
    return texto.size() == tamanho && texto.count(QLatin1Char('9')) == tamanho;
}

bool TUtilitarios::SemBrancosSeguidos(const QString &texto)
{
    return !texto.contains(QStringLiteral("  "));
}

bool TUtilitarios::SemRepeticao(const QString &texto, int vezes)
{
    if (vezes <= 1)
        return texto.isEmpty();
    int seguidas = 1;
    for (int i = 1; i < texto.size(); ++i) {
        seguidas = texto[i].toUpper() == texto[i - 1].toUpper() ? seguidas + 1 : 1;
        if (seguidas >= vezes)
            return false;
    }
    return true;
}

QString TUtilitarios::MaiusculasAscii(const QString &texto)
{
    QString s = texto;
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

bool TUtilitarios::NomeValido(const QString &texto)
{
    if (texto.isEmpty() || texto[0] == QLatin1Char(' '))
        return false;
    const QString nome = MaiusculasAscii(texto.trimmed());
    for (const QChar c : nome) {
        const bool aceito = c == QLatin1Char(' ') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                            (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!aceito)
            return false;
    }
    return SemRepeticao(texto, 3) && SemBrancosSeguidos(texto);
}

bool TUtilitarios::NomeCompleto(const QString &texto)
{
    const QString nome = texto.trimmed();
    const qsizetype primeiroBranco = nome.indexOf(QLatin1Char(' '));
    if (primeiroBranco < 2)
        return false;
    for (qsizetype i = primeiroBranco; i < nome.size(); ++i)
        if (nome[i] == QLatin1Char(' ') && nome.size() - i - 1 < 2)
            return false;
    return true;
}

bool TUtilitarios::Vazio(const QString &texto)
{
    return texto.trimmed().isEmpty();
}

bool TUtilitarios::TodosIguais(const QString &texto)
{
    for (const QChar c : texto)
        if (c != texto[0])
            return false;
    return true;
}

bool TUtilitarios::ContemAposInicio(const QString &parte, const QString &texto)
{
    return texto.indexOf(parte) > 0;
}

bool TUtilitarios::ValidarCNPJ(qint64 numero)
{
    static const int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const QString d = QStringLiteral("%1").arg(numero, 14, 10, QLatin1Char('0'));
    if (numero < 0 || d.size() != 14 || TodosZeros(d, 14))
        return false;
    const int dv1 = DigitoCNPJ(SomaPonderada(d, pesos1, 12));
    if (dv1 != d[12].digitValue())
        return false;
    const int dv2 = DigitoCNPJ(SomaPonderada(d.left(12) + QString::number(dv1), pesos2, 13));
    return dv2 == d[13].digitValue();
}

bool TUtilitarios::ValidarCEI(qint64 numero)
{
    static const int pesos[] = {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4};
    const QString d = QStringLiteral("%1").arg(numero, 12, 10, QLatin1Char('0'));
    if (numero < 0 || d.size() != 12 || TodosZeros(d, 12))
        return false;
    const int soma = SomaPonderada(d, pesos, 11);
    int dv;
    if (soma < 10) {
        dv = 10 - soma;
    } else {
        const int t = (soma / 10) % 10 + soma % 10;
        dv = 10 - t % 10;
    }
    if (dv == 10)
        dv = 0;
    return dv == d[11].digitValue();
}

bool TUtilitarios::ValidarLinhaDigitavel(const QString &linha)
{
    const QString d = ExtrairDigitos(linha);
    if (d.size() != 48)
        return false;
    for (int bloco = 0; bloco < 4; ++bloco) {
        const QString parte = d.mid(bloco * 12, 11);
        if (DigitoModulo11(parte) != d.mid(bloco * 12 + 11, 1))
            return false;
    }
    return true;
}

int TUtilitarios::AvaliarData(TDateTime data)
{
    if (data == DataInvalida)
        return 1;
    if (data == DataVazia)
        return 0;
    const QDate d = Datas::ParaQDate(data);
    if (!d.isValid() || d.year() < 1900)
        return 2;
    if (d.year() == 1900)
        return d == QDate(1900, 1, 1) ? 2 : 0;
    return Datas::DeQDate(d) > 0 ? 0 : 1;
}

bool TUtilitarios::DiaUtil(TDateTime data)
{
    const TResultadoPtr r = BancoDados()->OpenQuery(
        QStringLiteral("SELECT DT_UTIL AS DATA FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL = ") + SqlData(data, true, false));
    return !r->Vazio();
}

namespace
{
// Day 10 of the month of the date, and day 9 of the following month.
std::pair<QDate, QDate> JanelaProRata(TDateTime referencia)
{
    const QDate d = Datas::ParaQDate(referencia);
    if (!d.isValid())
        return {};
    const QDate inicio(d.year(), d.month(), 10);
    const QDate seguinte = inicio.addMonths(1);
    return {inicio, QDate(seguinte.year(), seguinte.month(), 9)};
}
} // namespace

bool TUtilitarios::DentroPeriodoProRata(TDateTime data)
{
    // The window starts at the earliest payment date of the latest edict; rows in storage order
    // could start it a month late.
    const TResultadoPtr r = BancoDados()->OpenQuery(QStringLiteral(
        "SELECT DT_RECOLHIMENTO_PRORATA FROM SFGTBT18_INDICE_PRORATA WHERE DT_EDITAL_PRORATA = "
        "(SELECT MAX(DT_EDITAL_PRORATA) FROM SFGTBT18_INDICE_PRORATA) ORDER BY DT_RECOLHIMENTO_PRORATA"));
    const TDateTime referencia = r->Vazio() ? DataVazia : r->Campo(0).AsDateTime();
    const auto [inicio, fim] = JanelaProRata(referencia);
    const QDate d = Datas::ParaQDate(data);
    if (!inicio.isValid() || !d.isValid())
        return false;
    return d >= inicio && d <= fim;
}

QString TUtilitarios::TextoPeriodoProRata(bool curto)
{
    const auto [inicio, fim] = JanelaProRata(DataEdital);
    const auto texto = [](const QDate &d) {
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("00/00/0000");
    };
    if (curto)
        return texto(inicio) + QStringLiteral(" à ") + texto(fim);
    return QStringLiteral("(entre ") + texto(inicio) + QStringLiteral(" e ") + texto(fim) + QStringLiteral(")");
}

// ------------------------------------------------------------------------------ SQL literals

QString TUtilitarios::SqlTexto(const QString &texto)
{
    // A NUL would end the statement's text where it stands.
    QString s = texto;
    s.remove(QChar(u'\0'));
    if (s.trimmed().isEmpty())
        return QStringLiteral("Null");
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString TUtilitarios::SqlFlag(bool valor)
{
    return valor ? QStringLiteral("'S'") : QStringLiteral("'N'");
}

QString TUtilitarios::SqlInteiro(int n)
{
    return n == 0 ? QStringLiteral("Null") : QString::number(n);
}

QString TUtilitarios::SqlInteiroLongo(qint64 n)
{
    return n == 0 ? QStringLiteral("Null") : QString::number(n);
}

QString TUtilitarios::SqlReal(double x)
{
    if (x == 0.0 || !std::isfinite(x))
        return QStringLiteral("Null");
    // Shortest text that reads back as the same double, never with an exponent.
    char buffer[400];
    const auto [fim, erro] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
    if (erro != std::errc())
        return QString::number(x, 'f', 15);
    return QString::fromLatin1(buffer, fim - buffer);
}

QString TUtilitarios::SqlValor(double x)
{
    const QString s = QString::number(x, 'f', 2);
    return s == QStringLiteral("-0.00") ? QStringLiteral("0.00") : s;
}

QString TUtilitarios::SqlData(TDateTime data, bool soData, bool milissegundos)
{
    if (Datas::Vazia(data) || data == DataInvalida)
        return QStringLiteral("NULL");
    QString formato = QStringLiteral("yyyy-MM-dd");
    if (!soData)
        formato += milissegundos ? QStringLiteral(" hh:mm:ss.zzz") : QStringLiteral(" hh:mm:ss");
    return QLatin1Char('\'') + Datas::Formatar(data, formato) + QLatin1Char('\'');
}

// ------------------------------------------------------------------------------ conversions

double TUtilitarios::TextoParaValor(const QString &texto)
{
    QString s = RemoverPontos(texto).trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : 0.0;
}

bool TUtilitarios::LerValorDigitado(const QString &texto, double &valor)
{
    static const QRegularExpression brancos(QStringLiteral("\\s"));
    static const QRegularExpression formato(QStringLiteral("^(?:\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,\\d{1,2})?$"));
    QString s = texto;
    s.remove(brancos);
    if (s.startsWith(QLatin1String("R$"), Qt::CaseInsensitive))
        s.remove(0, 2);
    if (s.isEmpty()) {
        valor = 0.0;
        return true;
    }
    if (!formato.match(s).hasMatch())
        return false;
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double lido = s.toDouble(&ok);
    if (ok)
        valor = lido;
    return ok;
}

int TUtilitarios::TextoParaInteiro(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

qint64 TUtilitarios::TextoParaInteiroLongo(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString TUtilitarios::NumeroOuVazio(const QString &texto)
{
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    return ok && n > 0 ? texto : QString();
}

qint64 TUtilitarios::ConverterInteiro(const QString &texto)
{
    LimparErroConversao();
    if (!SomenteNumeros(texto)) {
        ErroConversao(QStringLiteral("0011"), texto);
        return 0;
    }
    return TextoParaInteiroLongo(texto);
}

double TUtilitarios::ConverterValor(const QString &texto)
{
    LimparErroConversao();
    if (!SomenteNumeros(texto)) {
        ErroConversao(QStringLiteral("0011"), texto);
        return 0.0;
    }
    return TextoParaValor(texto);
}

double TUtilitarios::ConverterValorDecimal(const QString &texto)
{
    LimparErroConversao();
    if (!SomenteNumeros(texto)) {
        ErroConversao(QStringLiteral("0011"), texto);
        return 0.0;
    }
    const qint64 inteiros = TextoParaInteiroLongo(texto.left(10));
    const qint64 resto = TextoParaInteiroLongo(texto.mid(10, 5));
    double valor = static_cast<double>(inteiros) * 1000.0;
    if (resto > 0)
        valor += static_cast<double>(resto) / 100.0;
    return valor;
}

QString TUtilitarios::FormatarDataTexto(const QString &texto, bool anoMesDia)
{
    QString d = ExtrairDigitos(texto);
    if (anoMesDia && d.size() == 8)
        d = d.mid(6, 2) + d.mid(4, 2) + d.left(4);
    else if (anoMesDia && d.size() == 10)
        d = d.mid(5, 2) + d.mid(3, 2) + d.left(4);
    return AplicarMascara(d, QStringLiteral("00/00/0000"));
}

TDateTime TUtilitarios::TextoParaData(const QString &texto, bool anoMesDia)
{
    QString d = ExtrairDigitos(texto);
    if (d.count(QLatin1Char('0')) == d.size())
        return DataVazia;
    if (d.size() < 8)
        return DataInvalida;
    if (anoMesDia)
        d = d.mid(6, 2) + d.mid(4, 2) + d.left(4);
    const QDate data(d.mid(4, 4).toInt(), d.mid(2, 2).toInt(), d.left(2).toInt());
    return data.isValid() ? Datas::DeQDate(data) : DataInvalida;
}

QString TUtilitarios::ConverterData(const QString &texto, bool anoMesDia)
{
    LimparErroConversao();
    const QString zeros = QStringLiteral("00/00/0000");
    if (texto.size() < 8)
        return zeros;
    if (!SomenteNumeros(texto)) {
        ErroConversao(QStringLiteral("0212"), texto);
        return zeros;
    }
    if (TodosZeros(texto, static_cast<int>(texto.size())))
        return zeros;
    const QString d = anoMesDia ? texto.mid(6, 2) + texto.mid(4, 2) + texto.left(4) : texto.left(8);
    const QDate data(d.mid(4, 4).toInt(), d.mid(2, 2).toInt(), d.left(2).toInt());
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("1");
}

// ------------------------------------------------------------------------------ formatting

QString TUtilitarios::DataParaTexto(TDateTime data)
{
    if (AvaliarData(data) != 0)
        return QString();
    if (Datas::Vazia(data))
        return QStringLiteral("00/00/0000");
    return Datas::Formatar(data, QStringLiteral("dd/MM/yyyy"));
}

QString TUtilitarios::FormatarDataOuZeros(const QString &formato, bool vazioSemZeros, TDateTime data)
{
    if (data > 0)
        return Datas::Formatar(data, formato);
    return vazioSemZeros ? QString() : QStringLiteral("00000000");
}

QString TUtilitarios::Completar(const QString &texto, int tamanho, bool aEsquerda)
{
    return CompletarCom(texto, QLatin1Char(' '), tamanho, aEsquerda);
}

QString TUtilitarios::CompletarCom(const QString &texto, QChar caractere, int tamanho, bool aEsquerda)
{
    if (texto.size() >= tamanho)
        return texto.left(tamanho);
    return aEsquerda ? texto.rightJustified(tamanho, caractere) : texto.leftJustified(tamanho, caractere);
}

QString TUtilitarios::ExtrairDigitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

QString TUtilitarios::RemoverPontos(const QString &texto)
{
    QString s = texto;
    return s.remove(QLatin1Char('.'));
}

QString TUtilitarios::FormatarInscricao(int tipo, qint64 inscricao)
{
    const QString numero = QString::number(inscricao);
    if (tipo == 1)
        return FormatarCNPJ(numero);
    if (tipo == 2 && numero.size() <= 12)
        return AplicarMascara(numero.rightJustified(12, QLatin1Char('0')), QStringLiteral("00.000.00000/00"));
    return numero;
}

QString TUtilitarios::FormatarCNPJ(const QString &texto)
{
    const QString d = ExtrairDigitos(texto).rightJustified(14, QLatin1Char('0'));
    return AplicarMascara(d, QStringLiteral("00.000.000/0000-00"));
}

QString TUtilitarios::FormatarPIS(const QString &texto)
{
    if (texto.isEmpty())
        return QString();
    // A PIS stored as a number loses its leading zeros: it always has eleven digits.
    const QString d = ExtrairDigitos(texto).rightJustified(11, QLatin1Char('0'));
    return d.left(3) + QLatin1Char('.') + d.mid(3, 5) + QLatin1Char('.') + d.mid(8, 2) + QLatin1Char('-') + d.mid(10);
}

QString TUtilitarios::FormatarMascara(const QString &texto, const QString &tipo)
{
    if (tipo == QLatin1String("CNPJ"))
        return AplicarMascara(texto, QStringLiteral("00.000.000/0000-00"));
    if (tipo == QLatin1String("PIS"))
        return AplicarMascara(texto, QStringLiteral("000.00000.00-0"));
    return texto;
}

QString TUtilitarios::FormatarMoeda(double x)
{
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil.toString(x, 'f', 2);
}

QString TUtilitarios::FormatarNumero12(qint64 n)
{
    return QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0'));
}

double TUtilitarios::Truncar(double valor, int casas)
{
    // Powers of ten up to 10^22 are exact doubles: a table, not a call to pow, for every amount.
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double fator = casas >= 0 && casas <= 22 ? kPotencias[casas] : std::pow(10.0, casas);
    const double escalado = valor * fator;
    // Read through its 15-digit text, as an amount is shown, so that 0.29 * 100 stays 29.
    // (to_chars and from_chars: the same text whatever the process locale.)
    char texto[400];
    std::to_chars_result escrito = std::to_chars(texto, texto + sizeof texto, escalado, std::chars_format::general, 15);
    if (escrito.ec != std::errc() || std::find(texto, escrito.ptr, 'e') != escrito.ptr)
        escrito = std::to_chars(texto, texto + sizeof texto, escalado, std::chars_format::fixed, 0);
    if (escrito.ec != std::errc())
        return 0.0;
    const char *fim = std::find(texto, escrito.ptr, '.');
    double inteiro = 0.0;
    std::from_chars(texto, fim, inteiro);
    return inteiro / fator;
}

int TUtilitarios::MesesEntre(TDateTime a, TDateTime b)
{
    return (Datas::Ano(a) - Datas::Ano(b)) * 12 + Datas::Mes(a) - Datas::Mes(b);
}

QString TUtilitarios::InteiroLongoOuTexto(const QString &padrao, qint64 n)
{
    return n > 0 ? QString::number(n) : padrao;
}

QString TUtilitarios::JuntarInteiros(const QList<qint64> &numeros)
{
    QStringList partes;
    for (qint64 n : numeros)
        partes << QString::number(n);
    return partes.join(QLatin1Char(','));
}

QString TUtilitarios::SubstituirTextos(const QString &texto, const QString &valor, const QStringList &lista,
                                       bool inverter)
{
    QString s = texto;
    for (const QString &item : lista) {
        if (!inverter) {
            if (!item.isEmpty())
                s.replace(item, valor);
            continue;
        }
        const qsizetype p = valor.isEmpty() ? -1 : s.indexOf(valor);
        if (p >= 0)
            s.replace(p, valor.size(), item);
    }
    return s;
}

QChar TUtilitarios::PrimeiroCaractere(const QString &texto)
{
    return texto.isEmpty() ? QLatin1Char(' ') : texto[0];
}

qint64 TUtilitarios::SomaCaracteres(const QString &texto)
{
    qint64 soma = 0;
    for (const QChar c : texto)
        soma += c.unicode();
    return soma;
}

// ------------------------------------------------------------------------------ guide numbers

QString TUtilitarios::DigitoModulo11(const QString &texto)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = texto.size() - 1; i >= 0; --i) {
        soma += texto[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return QString::number(r < 2 ? 0 : 11 - r);
}

QString TUtilitarios::LinhaDigitavel(const QString &codigo)
{
    if (codigo.size() != 44 || !SomenteNumeros(codigo))
        return QString();
    QString linha;
    for (int bloco = 0; bloco < 4; ++bloco) {
        const QString parte = codigo.mid(bloco * 11, 11);
        linha += parte + DigitoModulo11(parte);
    }
    return linha;
}

QString TUtilitarios::DigitosLinha(const QString &codigo)
{
    const QString linha = LinhaDigitavel(codigo);
    if (linha.isEmpty())
        return QString();
    return QString(linha[11]) + linha[23] + linha[35] + linha[47];
}

QString TUtilitarios::RemoverDigitosLinha(const QString &linha)
{
    QString s;
    for (int i = 0; i < linha.size(); ++i)
        if ((i + 1) % 12 != 0 || i >= 48)
            s += linha[i];
    return s;
}

QString TUtilitarios::GerarNumeroUnico()
{
    // Two numbers never share a millisecond, which the number carries: wait until the clock has
    // left the last one used (a whole second per number would idle a closing of many employers).
    static QMutex trava;
    static qint64 ultimoMilissegundo = -1;
    QDateTime agora;
    {
        QMutexLocker bloqueio(&trava);
        agora = QDateTime::currentDateTime();
        while (agora.toMSecsSinceEpoch() == ultimoMilissegundo) {
            QThread::usleep(200);
            agora = QDateTime::currentDateTime();
        }
        ultimoMilissegundo = agora.toMSecsSinceEpoch();
    }
    const qint64 dias = QDate(2007, 1, 1).daysTo(agora.date().addDays(1));
    const QTime hora = agora.time();
    const int segundos = hora.hour() * 3600 + hora.minute() * 60 + hora.second();
    const int aleatorio = static_cast<int>(QRandomGenerator::global()->bounded(9999));
    const QString numero = QStringLiteral("%1%2%3%4")
                               .arg(dias % 10000, 4, 10, QLatin1Char('0'))
                               .arg(segundos, 5, 10, QLatin1Char('0'))
                               .arg(hora.msec(), 3, 10, QLatin1Char('0'))
                               .arg(aleatorio, 4, 10, QLatin1Char('0'));
    return numero + DigitoModulo11(numero);
}

QString TUtilitarios::GerarCodigoBarras(TDateTime vencimento, double valor)
{
    const QString n = GerarNumeroUnico();
    const qint64 centavos = std::llround(valor * 100.0);
    const QString v = QStringLiteral("%1").arg(centavos, 11, 10, QLatin1Char('0'));
    // An empty due date is written as zeros, so the code keeps its 44 digits.
    const QString d = FormatarDataOuZeros(QStringLiteral("yyyyMMdd"), false, vencimento);
    const QString c = DigitoModulo11(QStringLiteral("858") + v + QStringLiteral("0239") + d + n);
    return QStringLiteral("858") + c + v + QStringLiteral("0239") + d + n;
}

QString TUtilitarios::GerarIdentificacaoArquivo(const QString &texto)
{
    const TDateTime agora = DataHoraServidor(true);
    return Datas::Formatar(agora, QStringLiteral("yyyyMMddhhmmsszzz")) +
           QStringLiteral("%1").arg(SomaCaracteres(texto), 13, 10, QLatin1Char('0'));
}

// ------------------------------------------------------------------------------ database-backed

namespace
{
// Clears the list and adds one item per row: the first column's text as shaped by the caller,
// the second column (when there is one) as the item's tag; then sorts the items.
void EncherLista(TListaSelecao &lista, const QString &sql, const std::function<QString(const QString &)> &texto)
{
    lista.Limpar();
    const TResultadoPtr r = BancoDados()->OpenQuery(sql);
    const bool comEtiqueta = r->Colunas().size() >= 2;
    for (r->Primeiro(); !r->Fim(); r->Proximo())
        lista.Adicionar(texto(r->Campo(0).AsString()), comEtiqueta ? r->Campo(1).AsInteger() : 0);
    lista.Ordenar();
}
} // namespace

void TUtilitarios::PreencherCombo(TListaSelecao &lista, const QString &sql, bool linhaEmBranco, bool linhaTodos)
{
    const bool manterBrancos = lista.Nome() == QLatin1String("cmbCBO");
    EncherLista(lista, sql, [manterBrancos](const QString &t) { return manterBrancos ? t : t.trimmed(); });
    const int linhas = lista.Quantidade();
    if (linhaEmBranco && linhas >= 1)
        lista.Inserir(0, QString(), 0);
    if (linhaTodos && linhas >= 2)
        lista.Inserir(0, QStringLiteral("Todos"), 0);
    if (lista.Quantidade() == 1)
        lista.Selecionar(0);
}

void TUtilitarios::PreencherComboFormatado(TListaSelecao &lista, const QString &sql, const QString &tipo)
{
    EncherLista(lista, sql, [&tipo](const QString &t) {
        const QString texto = t.trimmed();
        if (tipo == QLatin1String("CNPJ"))
            return FormatarCNPJ(texto);
        if (tipo == QLatin1String("PIS"))
            return FormatarPIS(texto);
        return texto;
    });
    if (lista.Quantidade() == 1)
        lista.Selecionar(0);
}

QString TUtilitarios::VersaoSistema(bool comData)
{
    TResultadoPtr r = BancoDados()->OpenQuery(QStringLiteral(
        "SELECT CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA ORDER BY DT_VERSAO_SISTEMA DESC"));
    if (r->Vazio())
        return QString();
    QString versao = r->Campo(QStringLiteral("CO_VERSAO_SISTEMA")).AsString().trimmed() + QLatin1Char(' ');
    const TDateTime data = r->Campo(QStringLiteral("DT_VERSAO_SISTEMA")).AsDateTime();
    if (comData && !Datas::Vazia(data))
        versao += QStringLiteral(" - ") + DataParaTexto(data);
    return versao;
}

TDateTime TUtilitarios::DataHoraServidor(bool completa)
{
    TResultadoPtr r = BancoDados()->OpenQuery(QStringLiteral("Select current_timestamp AS DATA from rdb$database"));
    const TDateTime agora = r->Campo(QStringLiteral("DATA")).AsDateTime();
    return completa ? agora : Datas::SoData(agora);
}

bool TUtilitarios::LocalizarNoDataSet(TResultado &resultado, const QString &prefixo, const QString &criterio)
{
    const qsizetype hifen = criterio.indexOf(QLatin1Char('-'));
    const QString rotulo = hifen < 0 ? criterio : criterio.left(hifen);
    const QString valor = hifen < 0 ? QString() : criterio.mid(hifen + 1);

    std::function<bool()> confere;
    if (rotulo == QLatin1String("INSCRICAO") || rotulo == QLatin1String("PIS/PASEP")) {
        const QString coluna =
            rotulo == QLatin1String("INSCRICAO") ? QStringLiteral("NU_INSCRICAO") : QStringLiteral("NU_PIS");
        const QString numero = QString::number(TextoParaInteiroLongo(ExtrairDigitos(valor)));
        confere = [&resultado, coluna, numero] {
            return QString::number(resultado.Campo(coluna).AsInteger()) == numero;
        };
    } else if (rotulo == QLatin1String("RAZAO") || rotulo == QLatin1String("NOME")) {
        const QString coluna =
            rotulo == QLatin1String("RAZAO") ? QStringLiteral("NO_RAZAO_SOCIAL") : QStringLiteral("NO_EMPREGADO");
        const QString parte = valor.toUpper();
        confere = [&resultado, coluna, parte] { return resultado.Campo(coluna).AsString().toUpper().contains(parte); };
    } else {
        throw ENegocio(QStringLiteral("Campo não localizado na Coleção."));
    }

    const int origem = resultado.Posicao();
    for (resultado.Primeiro(); !resultado.Fim(); resultado.Proximo())
        if (confere())
            return true;
    resultado.IrPara(origem);
    MostrarMensagem(prefixo + QStringLiteral("0092"), TTipoDialogo::Informacao);
    return false;
}

namespace
{
// The answers of the reference look-ups while a TMemoriaReferencias lives on this thread.
thread_local QHash<QString, bool> *memoriaReferencias = nullptr;
} // namespace

TMemoriaReferencias::TMemoriaReferencias()
{
    if (!memoriaReferencias)
        memoriaReferencias = new QHash<QString, bool>;
    else
        throw std::logic_error("TMemoriaReferencias aninhada");
}

TMemoriaReferencias::~TMemoriaReferencias()
{
    delete memoriaReferencias;
    memoriaReferencias = nullptr;
}

bool TUtilitarios::ExisteRegistro(const QString &coluna, const QString &tabela, const QString &condicao)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2  WHERE %3 ").arg(coluna, tabela, condicao);
    const bool referencia = memoriaReferencias && tabela.startsWith(QLatin1String("SFGTBT"));
    if (referencia) {
        const auto lida = memoriaReferencias->constFind(sql);
        if (lida != memoriaReferencias->constEnd())
            return *lida;
    }
    const bool existe = !BancoDados()->OpenQuery(sql)->Vazio();
    if (referencia)
        memoriaReferencias->insert(sql, existe);
    return existe;
}

// ------------------------------------------------------------------------------ folders and files

QStringList TUtilitarios::LerPastasRegistro(const QString &subchave, const QStringList &nomes,
                                            const QString &arquivoConfiguracao)
{
    const QString arquivo =
        arquivoConfiguracao.isEmpty() ? QString::fromLatin1(ArquivoConfiguracaoMaquina) : arquivoConfiguracao;
    QString grupo = subchave;
    while (grupo.endsWith(QLatin1Char('\\')) || grupo.endsWith(QLatin1Char('/')))
        grupo.chop(1);
    QStringList valores;
    const QString programa = Pastas::Programa();
    if (QFileInfo::exists(arquivo)) {
        QSettings configuracao(arquivo, QSettings::IniFormat);
        const bool existe = configuracao.childGroups().contains(grupo);
        configuracao.beginGroup(grupo);
        for (const QString &nome : nomes)
            valores << (existe ? configuracao.value(nome).toString() : programa);
        configuracao.endGroup();
    } else {
        for (qsizetype i = 0; i < nomes.size(); ++i)
            valores << programa;
    }
    for (QString &valor : valores)
        if (valor.isEmpty() || !QFileInfo(valor).isDir())
            valor = programa;
    return valores;
}

void TUtilitarios::ApagarArquivosPasta(const QString &pasta)
{
    QDir dir(pasta);
    const QStringList arquivos = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &arquivo : arquivos)
        dir.remove(arquivo);
}

QChar TUtilitarios::FiltrarTeclaNumerica(QChar tecla)
{
    if (tecla == QChar(8) || tecla == QChar(9) || (tecla >= QLatin1Char('0') && tecla <= QLatin1Char('9')))
        return tecla;
    return QChar();
}
