#pragma once

#include "unDatas.h"
#include "unDialogos.h"
#include "unResultado.h"

#include <QString>
#include <QStringList>
#include <exception>

class TListaSelecao;

// The last failed conversion of an exchange-file field: its message code (empty after a success)
// and the field text. Readers test it right after each conversion. One per thread, so a worker's
// import never sees the user-interface thread's conversions.
extern thread_local QString CodigoErroConversao;
extern thread_local QString ValorErroConversao;

// The program's toolbox: coded messages, text and inscription checks, SQL literals, field
// conversions, display formats, guide numbers and check digits, list fillers.
class TUtilitarios
{
public:
    // ---- coded messages
    static int MostrarMensagem(const QString &codigo, TTipoDialogo tipo, int ajuda = 0,
                               const QString &parametro = QString(), int botaoPadrao = 0, int botoes = Botao::Ok);
    static void MostrarMensagemOperacao(const QString &prefixo, int resultado);
    // The text MostrarMensagem would show, and the kind it would show it with.
    static QString TextoMensagem(const QString &codigo, TTipoDialogo &tipo, const QString &parametro = QString());
    // A message's stored text with its "&" filled: by the parameter, or, when none is given, by
    // what the message always names (the payment window of the loaded indices for 0201).
    static QString CompletarMensagem(int numero, QString texto, const QString &parametro = QString());

    // ---- error handler (start-up installs it for unhandled exceptions)
    static void TratarExcecao(const QString &origem, const std::exception &erro);
    static QString CaminhoLogErro();
    // Moves a finished file onto its final name in one step, replacing a file already there, so
    // that the old one is never gone before the new one is in place. False when it cannot.
    static bool SubstituirArquivo(const QString &origem, const QString &destino);
    // Appends a dated note of something the program mended by itself to LogErro.log.
    static void RegistrarReparo(const QString &texto);

    // ---- text tests
    static bool SomenteNumeros(const QString &texto);
    static bool SomenteLetras(const QString &texto);
    static bool TodosZeros(const QString &texto, int tamanho);
    static bool TodosNoves(const QString &texto, int tamanho);
    static bool SemBrancosSeguidos(const QString &texto);
    static bool SemRepeticao(const QString &texto, int vezes);
    // Letters a-z in upper case, every other character as it is: the name and address checks
    // must refuse an accented or foreign letter, not turn it into A-Z ("ß" into "SS").
    static QString MaiusculasAscii(const QString &texto);
    static bool NomeValido(const QString &texto);
    static bool NomeCompleto(const QString &texto);
    static bool Vazio(const QString &texto);
    static bool TodosIguais(const QString &texto);
    static bool ContemAposInicio(const QString &parte, const QString &texto);
    static bool ValidarCNPJ(qint64 numero);
    static bool ValidarCEI(qint64 numero);
    static bool ValidarLinhaDigitavel(const QString &linha);
    static int AvaliarData(TDateTime data);
    static bool DiaUtil(TDateTime data);
    static bool DentroPeriodoProRata(TDateTime data);
    static QString TextoPeriodoProRata(bool curto);

    // ---- SQL literals: the only way values enter SQL text
    static QString SqlTexto(const QString &texto);
    static QString SqlFlag(bool valor);
    static QString SqlInteiro(int n);
    // A 64-bit value (inscription, PIS) would be cut to 32 bits here: it takes SqlInteiroLongo.
    static QString SqlInteiro(qint64 n) = delete;
    static QString SqlInteiroLongo(qint64 n);
    static QString SqlReal(double x);
    static QString SqlValor(double x);
    static QString SqlData(TDateTime data, bool soData = true, bool milissegundos = false);

    // ---- conversions (text to value)
    static double TextoParaValor(const QString &texto);
    // An amount typed in the Brazilian way, blanks and a leading "R$" aside: "3.000,50", "300,5",
    // "300"; empty is 0. Anything else ("3000.50", "1,234.56", "abc") is false, valor untouched.
    static bool LerValorDigitado(const QString &texto, double &valor);
    static int TextoParaInteiro(const QString &texto);
    static qint64 TextoParaInteiroLongo(const QString &texto);
    static QString NumeroOuVazio(const QString &texto);
    static qint64 ConverterInteiro(const QString &texto);
    static double ConverterValor(const QString &texto);
    static double ConverterValorDecimal(const QString &texto);
    static QString FormatarDataTexto(const QString &texto, bool anoMesDia);
    static TDateTime TextoParaData(const QString &texto, bool anoMesDia);
    static QString ConverterData(const QString &texto, bool anoMesDia);

    // ---- formatting (value to text)
    static QString DataParaTexto(TDateTime data);
    static QString FormatarDataOuZeros(const QString &formato, bool vazioSemZeros, TDateTime data);
    static QString Completar(const QString &texto, int tamanho, bool aEsquerda);
    static QString CompletarCom(const QString &texto, QChar caractere, int tamanho, bool aEsquerda);
    static QString ExtrairDigitos(const QString &texto);
    static QString RemoverPontos(const QString &texto);
    static QString FormatarCNPJ(const QString &texto);
    // An inscription as shown: a CNPJ "00.000.000/0000-00", a CEI "00.000.00000/00"; any other
    // type, or a number too long for a CEI, the bare number.
    static QString FormatarInscricao(int tipo, qint64 inscricao);
    static QString FormatarPIS(const QString &texto);
    static QString FormatarMascara(const QString &texto, const QString &tipo);
    static QString FormatarMoeda(double x);
    static QString FormatarNumero12(qint64 n);
    static double Truncar(double valor, int casas);
    static int MesesEntre(TDateTime a, TDateTime b);
    static QString InteiroLongoOuTexto(const QString &padrao, qint64 n);
    static QString JuntarInteiros(const QList<qint64> &numeros);
    static QString SubstituirTextos(const QString &texto, const QString &valor, const QStringList &lista,
                                    bool inverter);
    static QChar PrimeiroCaractere(const QString &texto);
    static qint64 SomaCaracteres(const QString &texto);

    // ---- guide numbers and check digits
    static QString DigitoModulo11(const QString &texto);
    static QString LinhaDigitavel(const QString &codigo);
    static QString DigitosLinha(const QString &codigo);
    static QString RemoverDigitosLinha(const QString &linha);
    static QString GerarNumeroUnico();
    static QString GerarCodigoBarras(TDateTime vencimento, double valor);
    static QString GerarIdentificacaoArquivo(const QString &texto);

    // ---- database-backed helpers
    static void PreencherCombo(TListaSelecao &lista, const QString &sql, bool linhaEmBranco = false,
                               bool linhaTodos = false);
    static void PreencherComboFormatado(TListaSelecao &lista, const QString &sql, const QString &tipo);
    static QString VersaoSistema(bool comData);
    static TDateTime DataHoraServidor(bool completa);
    static bool LocalizarNoDataSet(TResultado &resultado, const QString &prefixo, const QString &criterio);
    // The generic existence test of a reference code: "SELECT col FROM tab  WHERE cond " has a row.
    static bool ExisteRegistro(const QString &coluna, const QString &tabela, const QString &condicao);

    // ---- folders and files
    static QStringList LerPastasRegistro(const QString &subchave, const QStringList &nomes,
                                         const QString &arquivoConfiguracao = QString());
    static void ApagarArquivosPasta(const QString &pasta);
    // The key filter of numeric fields: backspace, tab and digits pass; anything else is dropped.
    static QChar FiltrarTeclaNumerica(QChar tecla);
};

// While one lives, ExisteRegistro answers each look-up of a reference table (SFGTBT...) once on
// this thread and then from memory: a file of thousands of bonds checks the same few codes
// again and again. Nothing else changes those tables while a file is being checked.
class TMemoriaReferencias
{
public:
    TMemoriaReferencias();
    ~TMemoriaReferencias();
    TMemoriaReferencias(const TMemoriaReferencias &) = delete;
    TMemoriaReferencias &operator=(const TMemoriaReferencias &) = delete;
};

// The machine-wide settings file read by LerPastasRegistro.
inline const char *const ArquivoConfiguracaoMaquina = "/etc/xdg/NOLVA/ZAZ.conf";
