/*
 * Loads a fixed-width balance file of record types 0, 1, 2, 8 and 9 into the account tables,
 * recording each problem as a finding through Registrar. Importar resets the state and calls
 * Executar. Executar checks the record order in ValidarEstrutura, then cross-checks the counts and
 * cent sums of records 8 and 9 in ConferirTotais. Carregar then validates each header, employer
 * and account record and stores each account in its own transaction. LerVinculos reads the bonds
 * into m_vinculos once before storing; accounts of bonds in a collection are held in m_retidas
 * until ConfirmarContas stores them. m_contexto follows the current record so that every finding
 * carries its responsible, employer and worker.
 */
#include "unArqCargaSaldo.h"

#include "unAlteracaoCadastral.h"
#include "unArvore.h"
#include "unExcecoes.h"
#include "unProtocolo.h"
#include "unRescisao.h"
#include "unTComplementoSaldo.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTrabalhador.h"
#include "unTransacao.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QDateTime>
#include <optional>

using U = TUtilitarios;

namespace
{

// Message codes left in Mensagem when a load ends; Importar also uses kErroBanco in place of the
// message of any caught EErro other than 0396.
const QString kEstrutura = QStringLiteral("0401");
const QString kComFindings = QStringLiteral("0253");
const QString kNadaGravado = QStringLiteral("0402");
const QString kInterrompida = QStringLiteral("0492");
const QString kErroBanco = QStringLiteral("0144");

// Positions follow the record layout and start at 1, so Pos(linha, 9, 1) is the character at index
// 8; QString::mid returns only what exists, so a field past the end comes back shorter or empty.
QString Pos(const QString &linha, int inicio, int tamanho)
{
    return linha.mid(inicio - 1, tamanho);
}

// An empty field never counts as digits, whatever SomenteNumeros would say of it.
bool Digitos(const QString &texto)
{
    return !texto.isEmpty() && U::SomenteNumeros(texto);
}

// A field of digits as a 64-bit number; -1 when it is not one. 18 digits still fit.
qint64 Valor64(const QString &texto)
{
    // -1 can mark failure because a field of digits is never negative; 19 digits could pass
    // qint64's maximum of about 9.2e18, so they are refused.
    return Digitos(texto) && texto.size() <= 18 ? texto.toLongLong() : -1;
}

int Codigo(const QString &mensagem)
{
    // Turns a message code from a rule object into a finding code; text that is not a number gives
    // 0, as QString::toInt does.
    return mensagem.toInt();
}

const TDateTime &Inicio1967()
{
    // Built on first use and then shared by every call.
    static const TDateTime data = Datas::Codificar(1967, 1, 1);
    return data;
}

} // namespace

TArqCargaSaldo::TArqCargaSaldo()
{
    // Starts from the same state that Importar resets to.
    TArqCargaSaldo::Inicializar();
}

TArqCargaSaldo::~TArqCargaSaldo() = default;

// Resets everything one load produces, so the same object can import again; Importar calls it
// before anything else.
void TArqCargaSaldo::Inicializar()
{
    TipoArquivo = TipoArquivoSaldo;
    m_valido = true;
    m_interrompida = false;
    m_alteracoesCriadas = false;
    m_contasGravadas = 0;
    m_registradas = 0;
    m_protocolo.clear();
    m_dataGravacao = DataVazia;
    m_retidas.clear();
    m_substituidos.clear();
    m_vinculos.clear();
    m_contexto = TContexto();
    m_empresaNolva = 0;
    m_situacaoEmpresa = 0;
    m_creditoJuros = DataVazia;
}

void TArqCargaSaldo::LiberarObjetos() {}

bool TArqCargaSaldo::Importar()
{
    // Imports with no progress display and no cancel, through a TAcompanhamento that nobody
    // watches.
    TAcompanhamento ninguem;
    return Importar(ninguem);
}

bool TArqCargaSaldo::Importar(TAcompanhamento &acompanhamento)
{
    Inicializar();
    Mensagem.clear();
    // A positive DataCarga set by the caller is kept; otherwise the load is dated now.
    if (!(DataCarga > 0))
        DataCarga = Datas::DeQDateTime(QDateTime::currentDateTime());
    // Fechar runs after a normal return and after an EErro; any other exception passes up without
    // it.
    try {
        const bool ok = Executar(acompanhamento);
        Fechar();
        return ok;
    } catch (const EErro &) {
        // A finding that could not be recorded (an unknown code, the database) ends the load; the
        // bond being stored, if any, was rolled back by its guard.
        Fechar();
        m_valido = false;
        // 0396 is the one thrown message that is kept; every other one becomes the database code.
        if (Mensagem != QLatin1String("0396"))
            Mensagem = kErroBanco;
        return false;
    }
}

bool TArqCargaSaldo::Executar(TAcompanhamento &acompanhamento)
{
    // Phases are reported in the order 1, 5, 2, 6, 3, 7; each early return leaves its code in
    // Mensagem and skips every later phase.
    acompanhamento.Fase(1);
    // When old findings can't be cleared, the load ends here without setting Mensagem.
    if (!LimparInconsistencias())
        return false;
    if (!AbrirLeitura()) {
        Registrar(CodigoFalhaLeitura(), 0, NomeArquivo, QChar());
        Mensagem = kNadaGravado;
        return false;
    }
    // One step per line in the totals pass and one in the storing pass.
    acompanhamento.DefinirMaximo(static_cast<int>(2 * Linhas.size()));
    acompanhamento.Fase(5);

    acompanhamento.Fase(2);
    // A structure failure stops the load before any total is checked or any account is stored.
    if (!ValidarEstrutura()) {
        Mensagem = kEstrutura;
        return false;
    }
    ConferirTotais(acompanhamento);
    if (m_interrompida) {
        Mensagem = kInterrompida;
        return false;
    }
    acompanhamento.Fase(6);

    acompanhamento.Fase(3);
    // The bonds are read before storing, so that Armazenar can look each one up in memory instead
    // of querying per account.
    LerVinculos();
    Carregar(acompanhamento);
    // The protocol is marked after storing even when the load had findings or was cancelled, with
    // whether anything was stored; m_protocolo is set only by a header whose protocol passed its
    // check.
    if (!m_protocolo.isEmpty()) {
        TProtocolo protocolo;
        if (protocolo.Localizar(m_protocolo))
            protocolo.MarcarValido(Gravou(), DataCarga);
    }
    if (m_interrompida) {
        Mensagem = kInterrompida;
        return false;
    }
    acompanhamento.Fase(7);
    // With no findings the load succeeds; with findings, the code depends on whether Gravou
    // reports anything stored.
    if (m_valido)
        return true;
    Mensagem = Gravou() ? kComFindings : kNadaGravado;
    return false;
}

// ------------------------------------------------------------------------------ findings

void TArqCargaSaldo::Contexto(const QString &linha)
{
    // Keeps m_contexto in step with the record being read. A header starts fresh; an employer
    // replaces the employer and clears the worker; an account replaces the employer inscription
    // and the worker but keeps the employer name; any other record clears the worker. Needs a
    // non-empty line, which ValidarEstrutura guarantees by padding every line first.
    TContexto &c = m_contexto;
    switch (linha.at(0).unicode()) {
    case '0':
        c = TContexto();
        c.tipoResponsavel = Pos(linha, 9, 1);
        c.inscricaoResponsavel = Pos(linha, 10, 14);
        c.nomeResponsavel = Pos(linha, 24, 30).trimmed();
        break;
    case '1':
        c.tipoEmpresa = Pos(linha, 72, 1);
        c.inscricaoEmpresa = Pos(linha, 73, 14);
        c.nomeEmpresa = Pos(linha, 16, 40).trimmed();
        c.pis.clear();
        c.admissao.clear();
        c.categoria.clear();
        c.nome.clear();
        break;
    case '2':
        c.tipoEmpresa = Pos(linha, 90, 1);
        c.inscricaoEmpresa = Pos(linha, 91, 14);
        c.pis = Pos(linha, 105, 11);
        c.admissao = Pos(linha, 67, 8);
        c.categoria = Pos(linha, 88, 2);
        c.nome = Pos(linha, 27, 40).trimmed();
        break;
    default:
        c.pis.clear();
        c.admissao.clear();
        c.categoria.clear();
        c.nome.clear();
        break;
    }
}

void TArqCargaSaldo::Registrar(int codigo, int linha, const QString &conteudo, QChar registro)
{
    // Any finding makes the file invalid for good: a later clean record never makes it valid again.
    m_valido = false;
    // m_registradas counts this load's findings: each validator compares it before and after its
    // checks to learn whether it raised any.
    ++m_registradas;
    const TContexto &c = m_contexto;
    // A null record character is stored as an empty Registro.
    RegistrarInconsistencia({.Conteudo = conteudo,
                             .Registro = registro.isNull() ? QString() : QString(registro),
                             .TipoInscricaoResponsavel = c.tipoResponsavel,
                             .InscricaoResponsavel = c.inscricaoResponsavel,
                             .RazaoSocialResponsavel = c.nomeResponsavel,
                             .TipoInscricaoEmpresa = c.tipoEmpresa,
                             .InscricaoEmpresa = c.inscricaoEmpresa,
                             .RazaoSocial = c.nomeEmpresa,
                             .PIS = c.pis,
                             .Admissao = c.admissao,
                             .Categoria = c.categoria,
                             .NomeEmpregado = c.nome},
                            codigo, linha);
}

qint64 TArqCargaSaldo::Numero(const QString &linha, int inicio, int tamanho, const QString &rotulo, int numero)
{
    // Reads a numeric field and, when it is not all digits, records finding 11 with the label and
    // raw text and returns -1; callers test >= 0 before their own rule, so one bad field gives one
    // finding, not two.
    const QString campo = Pos(linha, inicio, tamanho);
    const qint64 valor = Valor64(campo);
    if (valor < 0)
        Registrar(11, numero, rotulo + campo, linha.at(0));
    return valor;
}

TDateTime TArqCargaSaldo::Data(const QString &linha, int inicio, const QString &rotulo, int numero)
{
    // Always 8 characters; a field with non-digits skips TextoParaData and counts as invalid,
    // recording 212, and callers compare the result with DataInvalida before their own rules.
    const QString campo = Pos(linha, inicio, 8);
    const TDateTime data = Digitos(campo) ? U::TextoParaData(campo, false) : DataInvalida;
    if (data == DataInvalida)
        Registrar(212, numero, rotulo + campo, linha.at(0));
    return data;
}

void TArqCargaSaldo::Reservado(const QString &linha, int inicio, int fim, bool zeros, int numero)
{
    // Columns inicio to fim, both included: 92 to 126 is 35 characters. With zeros the field must
    // be all zeros (finding 13), otherwise all blanks (finding 9).
    const QString campo = Pos(linha, inicio, fim - inicio + 1);
    const bool ok = zeros ? U::TodosZeros(campo, static_cast<int>(campo.size())) : campo.trimmed().isEmpty();
    if (!ok)
        Registrar(zeros ? 13 : 9, numero, QStringLiteral("Posições %1 a %2: ").arg(inicio).arg(fim) + campo.trimmed(),
                  linha.at(0));
}

// ------------------------------------------------------------------------------ structure

bool TArqCargaSaldo::ValidarEstrutura()
{
    // Editors drop trailing blanks; a record is read as if they were there. A longer line, or a
    // blank one, is no record of this file.
    const qsizetype n = Linhas.size();
    for (qsizetype i = 0; i < n; ++i) {
        QString &linha = Linhas[i];
        // Only blanks past TamanhoRegistro are chopped; a long line with other characters there
        // stays long and fails below.
        while (linha.size() > TamanhoRegistro && linha.back().isSpace())
            linha.chop(1);
        if (linha.size() > TamanhoRegistro || linha.trimmed().isEmpty()) {
            Registrar(401, static_cast<int>(i + 1), QStringLiteral("Tamanho: %1").arg(linha.size()), QChar());
            return false;
        }
        // After padding, every later Pos and at(0) reads inside the line, and at(0) exists because
        // blank lines were refused.
        linha = linha.leftJustified(TamanhoRegistro, QLatin1Char(' '));
    }
    const auto tipo = [this](qsizetype i) { return Linhas[i].at(0); };
    const auto estrutura = [this](int linha) {
        Registrar(401, linha, QString(), QChar());
        return false;
    };
    if (n <= 2)
        return estrutura(0);
    // Whether the first employer's situation in columns 87-88 is 00 decides whether an account
    // record must follow it directly.
    const bool empresaRegular = Pos(Linhas[1], 87, 2) == QLatin1String("00");
    if (tipo(0) != u'0')
        return estrutura(1);
    if (tipo(1) != u'1')
        return estrutura(2);
    if (tipo(2) != u'2' && empresaRegular)
        return estrutura(3);
    // The trailer is the first record 9 after the header; when there is none, the finding names
    // the last line.
    qsizetype trailer = -1;
    for (qsizetype i = 1; i < n && trailer < 0; ++i)
        if (tipo(i) == u'9')
            trailer = i;
    if (trailer < 0)
        return estrutura(static_cast<int>(n));

    // An unknown record type stops the check at once with finding 113, its context taken from that
    // line.
    for (qsizetype i = 0; i < n; ++i) {
        if (!QStringLiteral("01289").contains(tipo(i))) {
            Contexto(Linhas[i]);
            Registrar(113, static_cast<int>(i + 1), QStringLiteral("Tipo de Registro: ") + tipo(i), tipo(i));
            return false;
        }
    }
    // A second header or a second trailer anywhere is a structure finding on that line.
    for (qsizetype i = 1; i < n; ++i) {
        if (tipo(i) == u'0')
            return estrutura(static_cast<int>(i + 1));
        if (tipo(i) == u'9' && i != trailer)
            return estrutura(static_cast<int>(i + 1));
    }
    if (trailer != n - 1) {
        // One trailer, but not the last line: the record after it is out of place.
        const QString &depois = Linhas[trailer + 1];
        Contexto(depois);
        Registrar(135, static_cast<int>(trailer + 2), QStringLiteral("Tipo de Registro: ") + depois.at(0),
                  depois.at(0));
        return false;
    }

    const int antes = m_registradas;
    bool situacaoRegular = true;
    for (qsizetype i = 1; i < n; ++i) {
        const QChar anterior = tipo(i - 1);
        const QChar atual = tipo(i);
        const QString &linha = Linhas[i];
        // Set before any finding, so a wrong pair is reported with that record's employer and
        // worker.
        Contexto(linha);
        if (atual == u'1')
            situacaoRegular = Pos(linha, 87, 2) == QLatin1String("00");
        bool permitido = false;
        switch (anterior.unicode()) {
        case '0':
            permitido = atual == u'1';
            break;
        case '1':
            // An employer whose account is not regular may come with no accounts at all.
            permitido = atual == u'2' || (!situacaoRegular && atual == u'8');
            break;
        case '2':
            permitido = atual == u'2' || atual == u'8';
            break;
        case '8':
            permitido = atual == u'1' || atual == u'9';
            break;
        default:
            break;
        }
        if (!permitido)
            Registrar(135, static_cast<int>(i + 1), QStringLiteral("Tipo de Registro: ") + atual, atual);
    }
    return m_registradas == antes;
}

// ------------------------------------------------------------------------------ totals

void TArqCargaSaldo::ConferirTotais(TAcompanhamento &acompanhamento)
{
    // Every count and sum in 64-bit integers, the balances in cents: no rounding, no overflow.
    qint64 registros1 = 0, registros2 = 0, registros8 = 0;
    qint64 contasEmpresa = 0, somaEmpresa = 0, somaArquivo = 0;
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        // The cancel is checked before each line; an interrupted pass only sets m_interrompida,
        // which Executar tests.
        if (acompanhamento.Cancelado()) {
            m_interrompida = true;
            return;
        }
        const QString &linha = Linhas[i];
        const int numero = static_cast<int>(i + 1);
        Contexto(linha);
        switch (linha.at(0).unicode()) {
        case '1':
            ++registros1;
            // An employer's count and sum start again at each record 1 and are compared at its
            // record 8.
            contasEmpresa = 0;
            somaEmpresa = 0;
            break;
        case '2': {
            ++registros2;
            ++contasEmpresa;
            // A balance that is not all digits adds nothing, and Valor64 records no finding for it
            // here.
            const qint64 saldo = Valor64(Pos(linha, 75, 13));
            if (saldo > 0) {
                somaEmpresa += saldo;
                somaArquivo += saldo;
            }
            break;
        }
        case '8': {
            ++registros8;
            const qint64 contas = Numero(linha, 16, 7, QStringLiteral("Quantidade de Depósito Optante: "), numero);
            // A count that is not numeric has already recorded 11, so the comparison is skipped
            // for it.
            if (contas >= 0 && contas != contasEmpresa)
                Registrar(357, numero, QStringLiteral("Quantidade de Depósito Optante: ") + Pos(linha, 16, 7),
                          linha.at(0));
            const qint64 total = Numero(linha, 23, 16, QStringLiteral("Valor Total do Saldo Disponível: "), numero);
            if (total >= 0 && total != somaEmpresa)
                Registrar(358, numero, QStringLiteral("Valor Total do Saldo Disponível: ") + Pos(linha, 23, 16),
                          linha.at(0));
            break;
        }
        case '9': {
            const struct {
                int inicio;
                int tipo;
                qint64 esperado;
                int codigo;
            } contagens[] = {{2, 1, registros1, 295}, {9, 2, registros2, 343}, {16, 8, registros8, 344}};
            for (const auto &c : contagens) {
                const QString rotulo = QStringLiteral("Quantidade de Registro %1: ").arg(c.tipo);
                const qint64 valor = Numero(linha, c.inicio, 7, rotulo, numero);
                if (valor >= 0 && valor != c.esperado)
                    Registrar(c.codigo, numero, rotulo + Pos(linha, c.inicio, 7), linha.at(0));
            }
            const QString rotulo = QStringLiteral("Valor Total das Contas Apresentadas: ");
            const qint64 total = Numero(linha, 23, 16, rotulo, numero);
            // The file total must equal the sum of every positive account balance in cents, across
            // all employers.
            if (total >= 0 && total != somaArquivo)
                Registrar(330, numero, rotulo + Pos(linha, 23, 16), linha.at(0));
            break;
        }
        default:
            break;
        }
        // One step per line, header and trailer included, as the maximum set in Executar assumes.
        acompanhamento.Avancar();
    }
}

// ------------------------------------------------------------------------------ records

bool TArqCargaSaldo::ValidarCabecalho(const QString &linha, int numero)
{
    // Checks the header and keeps its recording date and protocol for the records after it; true
    // only when it raised no finding.
    const int antes = m_registradas;
    const QChar r = linha.at(0);
    const qint64 remessa = Numero(linha, 2, 1, QStringLiteral("Tipo Remessa: "), numero);
    if (remessa >= 0 && remessa != 3)
        Registrar(131, numero, QStringLiteral("Tipo Remessa: ") + Pos(linha, 2, 1), r);
    const qint64 servico = Numero(linha, 3, 2, QStringLiteral("Código de Serviço: "), numero);
    if (servico >= 0 && servico != 2)
        Registrar(246, numero, QStringLiteral("Código de Serviço: ") + Pos(linha, 3, 2), r);
    if (Pos(linha, 5, 4).toUpper() != QLatin1String("FGTS"))
        Registrar(247, numero, Pos(linha, 5, 4), r);
    const qint64 tipo = Numero(linha, 9, 1, QStringLiteral("Tipo Inscrição: "), numero);
    const qint64 inscricao = Numero(linha, 10, 14, QStringLiteral("Inscrição: "), numero);
    // The inscription is checked by CNPJ or CEI rules only when the type is 1 or 2 and both fields
    // are numeric; any other type records 129 and skips the inscription.
    if (tipo >= 0 && tipo != 1 && tipo != 2)
        Registrar(129, numero, QStringLiteral("Tipo Inscrição: ") + Pos(linha, 9, 1), r);
    else if (tipo == 1 && inscricao >= 0 && !U::ValidarCNPJ(inscricao))
        Registrar(21, numero, QStringLiteral("Inscrição: ") + Pos(linha, 10, 14), r);
    else if (tipo == 2 && inscricao >= 0 && !U::ValidarCEI(inscricao))
        Registrar(18, numero, QStringLiteral("Inscrição: ") + Pos(linha, 10, 14), r);
    // May be DataInvalida; ValidarConta then gives its accounts DataVazia.
    m_dataGravacao = Data(linha, 54, QStringLiteral("Data Gravação Arquivo: "), numero);
    const QString protocolo = Pos(linha, 62, 30);
    // The protocol names a registry row: only the 30 digits the request wrote can.
    if (protocolo.trimmed().isEmpty() || U::TodosZeros(protocolo, 30) || !TProtocolo::IdentificadorValido(protocolo))
        Registrar(450, numero, QStringLiteral("Protocolo: ") + protocolo.trimmed(), r);
    else
        m_protocolo = protocolo;
    Reservado(linha, 92, 126, false, numero);
    Reservado(linha, 127, 154, true, numero);
    // The sequence number is only checked for digits.
    Numero(linha, 155, 6, QStringLiteral("Número Sequêncial: "), numero);
    return m_registradas == antes;
}

bool TArqCargaSaldo::ValidarEmpresa(const QString &linha, int numero)
{
    // Checks an employer record and sets m_empresaNolva, m_situacaoEmpresa and m_creditoJuros,
    // which every following account record takes up.
    const int antes = m_registradas;
    const QChar r = linha.at(0);
    // -1 when not numeric; ValidarConta clamps it to 0.
    m_empresaNolva = Numero(linha, 2, 14, QStringLiteral("Número Empresa Nolva: "), numero);
    const qint64 situacao = Numero(linha, 87, 2, QStringLiteral("Mensagem: "), numero);
    if (situacao > 3)
        Registrar(248, numero, QStringLiteral("Mensagem: ") + Pos(linha, 87, 2), r);
    // Situations 0 to 3 pass; a non-numeric one is kept as 0, which counts as regular.
    m_situacaoEmpresa = situacao >= 0 ? static_cast<int>(situacao) : 0;
    const bool regular = m_situacaoEmpresa == 0;
    // An employer that is not regular must leave its bank number at zero and its name blank.
    if (!regular && m_empresaNolva > 0)
        Registrar(280, numero, QStringLiteral("Número Empresa Nolva: ") + Pos(linha, 2, 14), r);
    if (!regular && !Pos(linha, 16, 40).trimmed().isEmpty())
        Registrar(281, numero, Pos(linha, 16, 40).trimmed(), r);

    // The credit date goes through the account rules together with the employer's situation; their
    // message code becomes the finding.
    m_creditoJuros = Data(linha, 56, QStringLiteral("Data Crédito: "), numero);
    if (m_creditoJuros != DataInvalida) {
        TContaSaldoTrabalhador conta;
        conta.SituacaoContaEmpresa = m_situacaoEmpresa;
        conta.DataCreditoJuros = m_creditoJuros;
        if (!conta.ValidarContaEmpresa())
            Registrar(Codigo(conta.Mensagem), numero, QStringLiteral("Data Crédito: ") + Pos(linha, 56, 8), r);
    }
    const TDateTime contabil = Data(linha, 64, QStringLiteral("Data Contábil: "), numero);
    if (contabil != DataInvalida) {
        // A non-regular employer needs an empty accounting date; a regular one needs one no
        // earlier than the start of 1967.
        if (!regular && !Datas::Vazia(contabil))
            Registrar(347, numero, QStringLiteral("Data Contábil: ") + Pos(linha, 64, 8), r);
        else if (regular && contabil < Inicio1967())
            Registrar(370, numero, QStringLiteral("Data Contábil: ") + Pos(linha, 64, 8), r);
    }
    const qint64 tipo = Numero(linha, 72, 1, QStringLiteral("Tipo Inscrição: "), numero);
    const qint64 inscricao = Numero(linha, 73, 14, QStringLiteral("Inscrição: "), numero);
    if (tipo >= 0 && tipo != 1 && tipo != 2)
        Registrar(129, numero, QStringLiteral("Tipo Inscrição: ") + Pos(linha, 72, 1), r);
    else if (tipo == 1 && inscricao >= 0 && !U::ValidarCNPJ(inscricao))
        Registrar(21, numero, QStringLiteral("Inscrição: ") + Pos(linha, 73, 14), r);
    else if (tipo == 2 && inscricao >= 0 && !U::ValidarCEI(inscricao))
        Registrar(18, numero, QStringLiteral("Inscrição: ") + Pos(linha, 73, 14), r);
    Reservado(linha, 89, 154, true, numero);
    Numero(linha, 155, 6, QStringLiteral("Número Sequêncial: "), numero);
    return m_registradas == antes;
}

bool TArqCargaSaldo::ValidarConta(const QString &linha, int numero, TContaCarga &conta)
{
    // Fills conta from an account record even when fields fail, so Armazenar always gets a
    // complete key. Unreadable counts and codes become 0 (the PIS in the key keeps -1) and invalid
    // dates become DataVazia. Returns true only when no finding was raised.
    const int antes = m_registradas;
    const QChar r = linha.at(0);
    conta = TContaCarga();
    conta.Linha = numero;
    conta.SituacaoContaEmpresa = m_situacaoEmpresa;
    conta.DataCreditoJuros =
        Datas::Vazia(m_creditoJuros) || m_creditoJuros == DataInvalida ? DataVazia : m_creditoJuros;
    conta.DataGravacaoArquivo = m_dataGravacao == DataInvalida ? DataVazia : m_dataGravacao;
    conta.Nome = Pos(linha, 27, 40).trimmed();

    const qint64 empresaNolva = Numero(linha, 2, 14, QStringLiteral("Número Empresa Nolva: "), numero);
    const qint64 empregadoNolva = Numero(linha, 16, 11, QStringLiteral("Número Empregado Nolva: "), numero);
    const TDateTime admissao = Data(linha, 67, QStringLiteral("Data Admissão: "), numero);
    const qint64 saldo = Numero(linha, 75, 13, QStringLiteral("Saldo Base para Fins Rescisórios: "), numero);
    const qint64 categoria = Numero(linha, 88, 2, QStringLiteral("Categoria: "), numero);
    const qint64 tipo = Numero(linha, 90, 1, QStringLiteral("Tipo Inscrição: "), numero);
    const qint64 inscricao = Numero(linha, 91, 14, QStringLiteral("Inscrição: "), numero);
    const QString pis = Pos(linha, 105, 11);
    const qint64 situacaoPis = Numero(linha, 116, 2, QStringLiteral("Situacao do PIS: "), numero);
    const qint64 situacaoConta = Numero(linha, 118, 2, QStringLiteral("Situacao da Conta: "), numero);
    const qint64 ano = Numero(linha, 120, 4, QStringLiteral("Maior Competência: "), numero);
    const qint64 mes = Numero(linha, 124, 2, QStringLiteral("Maior Competência: "), numero);
    Reservado(linha, 126, 154, true, numero);
    Numero(linha, 155, 6, QStringLiteral("Número Sequêncial: "), numero);

    // The employer's bank number is the one its record 1 gave.
    conta.NumeroEmpresaNolva = qMax<qint64>(m_empresaNolva, 0);
    conta.NumeroEmpregadoNolva = qMax<qint64>(empregadoNolva, 0);
    conta.SaldoCentavos = qMax<qint64>(saldo, 0);
    conta.Chave = {static_cast<int>(qMax<qint64>(tipo, 0)), qMax<qint64>(inscricao, 0), Valor64(pis),
                   static_cast<int>(qMax<qint64>(categoria, 0)), admissao == DataInvalida ? DataVazia : admissao};
    conta.SituacaoPIS = static_cast<int>(qMax<qint64>(situacaoPis, 0));
    conta.SituacaoConta = static_cast<int>(qMax<qint64>(situacaoConta, 0));
    conta.AnoMaiorCompetencia = static_cast<int>(qMax<qint64>(ano, 0));
    conta.MesMaiorCompetencia = static_cast<int>(qMax<qint64>(mes, 0));
    // With account situation 3, the bank number must be zero and the name blank.
    const bool semConta = situacaoConta == 3;

    if (semConta && empresaNolva > 0)
        Registrar(215, numero, QStringLiteral("Número Empresa Nolva: ") + Pos(linha, 2, 14), r);
    if (semConta && !conta.Nome.isEmpty())
        Registrar(283, numero, conta.Nome, r);
    if (tipo >= 0 && tipo != 1 && tipo != 2)
        Registrar(129, numero, QStringLiteral("Tipo Inscrição: ") + Pos(linha, 90, 1), r);
    else if (tipo == 1 && inscricao >= 0 && !U::ValidarCNPJ(inscricao))
        Registrar(21, numero, QStringLiteral("Inscrição: ") + Pos(linha, 91, 14), r);
    else if (tipo == 2 && inscricao >= 0 && !U::ValidarCEI(inscricao))
        Registrar(18, numero, QStringLiteral("Inscrição: ") + Pos(linha, 91, 14), r);
    // An empty result means the PIS passed; otherwise it holds the finding code.
    const QString codigoPis = TTrabalhador::ConferirPIS(pis);
    if (!codigoPis.isEmpty())
        Registrar(Codigo(codigoPis), numero, QStringLiteral("PIS: ") + pis, r);

    TVinculo vinculo;
    // A TVinculo that loads nothing serves only for its category and admission rules.
    vinculo.Carregar = false;
    vinculo.Categoria = conta.Chave.Categoria;
    if (categoria >= 0 && !vinculo.ValidarCategoria(true))
        Registrar(Codigo(vinculo.Mensagem), numero, QStringLiteral("Categoria: ") + Pos(linha, 88, 2), r);
    vinculo.DataAdmissao = conta.Chave.DataAdmissao;
    if (admissao != DataInvalida && !vinculo.ValidarDataAdmissao(false))
        Registrar(Codigo(vinculo.Mensagem), numero, QStringLiteral("Data Admissão: ") + Pos(linha, 67, 8), r);

    // The account's own rules, in their order; the balance's comes after the fields.
    TContaSaldoTrabalhador regras;
    regras.SituacaoContaEmpregado = conta.SituacaoConta;
    regras.NumeroEmpregadoNolva = conta.NumeroEmpregadoNolva;
    regras.SituacaoPIS = conta.SituacaoPIS;
    regras.AnoMaiorCompetencia = conta.AnoMaiorCompetencia;
    regras.MesMaiorCompetencia = conta.MesMaiorCompetencia;
    // The rules take the balance in currency units: 1234567 cents become 12345.67.
    regras.SaldoRescisorio = static_cast<double>(conta.SaldoCentavos) / 100.0;
    // Each rule runs only when the fields it reads were numeric, and every rule also needs the
    // account situation.
    const struct {
        bool lido;
        bool (TContaSaldoTrabalhador::*regra)();
        QString rotulo;
        QString valor;
    } passos[] = {
        {situacaoConta >= 0, &TContaSaldoTrabalhador::ValidarSituacaoConta, QStringLiteral("Situacao da Conta: "),
         Pos(linha, 118, 2)},
        {empregadoNolva >= 0 && situacaoConta >= 0, &TContaSaldoTrabalhador::ValidarNumeroEmpregado,
         QStringLiteral("Número Empregado Nolva: "), Pos(linha, 16, 11)},
        {situacaoPis >= 0 && situacaoConta >= 0, &TContaSaldoTrabalhador::ValidarSituacaoPIS,
         QStringLiteral("Situacao do PIS: "), Pos(linha, 116, 2)},
        {ano >= 0 && mes >= 0 && situacaoConta >= 0, &TContaSaldoTrabalhador::ValidarMaiorCompetencia,
         QStringLiteral("Maior Competência: "), Pos(linha, 120, 6)},
        {saldo >= 0 && situacaoConta >= 0, &TContaSaldoTrabalhador::ValidarSaldo,
         QStringLiteral("Saldo Base para Fins Rescisórios: "), Pos(linha, 75, 13)},
    };
    // Each failing rule records its own code, so one record can raise several findings.
    for (const auto &p : passos)
        if (p.lido && !(regras.*p.regra)())
            Registrar(Codigo(regras.Mensagem), numero, p.rotulo + p.valor, r);
    return m_registradas == antes;
}

// ------------------------------------------------------------------------------ storing

void TArqCargaSaldo::LerVinculos()
{
    // Every bond with what storing its accounts needs, in one query: a large file asks for many.
    const TResultadoPtr r = Banco().OpenQuery(
        QStringLiteral(
            "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
            "VINC.DT_ADMISSAO_VINCULO, COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) AS ESTADO, VINC.CO_MOVIMENTACAO, "
            "COALESCE(RESC.VR_DISSIDIO, 0) AS DISSIDIO FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
            "LEFT JOIN SFGTBG06_INFORMACAO_RESCISAO RESC ON ") +
        TChaveVinculo::Juncao(QStringLiteral("RESC."), QStringLiteral("VINC.")));
    // Sized from the row count so the inserts do not regrow the table.
    m_vinculos.reserve(r->Quantidade());
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        const TChaveVinculo chave = TChaveVinculo::DaLinha(*r);
        TVinculoCadastro v;
        v.Estado = r->Campo(QStringLiteral("ESTADO")).AsInteger();
        // A bond updates rescissions unless its category is 5, its movement code is I3, or its
        // rescission has a positive dissídio; the LEFT JOIN gives 0 when there is no rescission.
        v.AtualizaRescisao = chave.Categoria != 5 &&
                             r->Campo(QStringLiteral("CO_MOVIMENTACAO")).AsString().trimmed() != QLatin1String("I3") &&
                             !(r->Campo(QStringLiteral("DISSIDIO")).AsFloat() > 0);
        // Keyed by the same TChaveVinculo that ValidarConta builds, so Armazenar finds the bond by
        // lookup; a repeated key keeps the last row.
        m_vinculos.insert(chave, v);
    }
}

// Second pass over the file: validates each record in order and stores what passes. Findings do
// not stop it; a cancel between lines stops it with m_interrompida set.
bool TArqCargaSaldo::Carregar(TAcompanhamento &acompanhamento)
{
    bool cabecalhoValido = false;
    bool empresaValida = false;
    for (qsizetype i = 0; i < Linhas.size(); ++i) {
        // Between records every bond stored is committed: stopping here keeps a consistent register.
        if (acompanhamento.Cancelado()) {
            m_interrompida = true;
            return false;
        }
        const QString &linha = Linhas[i];
        const int numero = static_cast<int>(i + 1);
        Contexto(linha);
        switch (linha.at(0).unicode()) {
        case '0':
            cabecalhoValido = ValidarCabecalho(linha, numero);
            break;
        case '1':
            // A header with findings stops the storing at the first employer, so nothing of the
            // file is stored.
            if (!cabecalhoValido)
                return false;
            empresaValida = ValidarEmpresa(linha, numero);
            // A valid non-regular employer has its existing accounts removed; its account records,
            // if any, are still checked and stored after that.
            if (empresaValida && m_situacaoEmpresa != 0)
                ExcluirContasEmpresa(linha, numero);
            break;
        case '2': {
            // The accounts of an employer record that failed are neither checked nor stored.
            TContaCarga conta;
            // Validation runs only under a valid employer, and storing only when the record itself
            // raised nothing.
            if (empresaValida && ValidarConta(linha, numero, conta))
                Armazenar(conta, numero);
            break;
        }
        default:
            break;
        }
        acompanhamento.Avancar();
    }
    return true;
}

void TArqCargaSaldo::ExcluirContasEmpresa(const QString &linha, int numero)
{
    // Situations 1 and 2 are also recorded as findings, so the file ends invalid, though the
    // removal still runs.
    if (m_situacaoEmpresa == 1 || m_situacaoEmpresa == 2)
        Registrar(m_situacaoEmpresa == 1 ? 439 : 440, numero, QStringLiteral("Ocorrência: ") + Pos(linha, 87, 2),
                  linha.at(0));
    TContaSaldoTrabalhador contas;
    contas.Carregar = false;
    // Columns 72 and 73-86 were already checked by ValidarEmpresa before this is called.
    contas.TipoInscricao = Pos(linha, 72, 1).toInt();
    contas.Inscricao = Pos(linha, 73, 14).toLongLong();
    bool ok = false;
    {
        // The removal and the balance refresh commit together; leaving the scope without Confirmar
        // lets the guard roll both back.
        TTransacao transacao(Banco());
        // Only this employer's bonds that are out of a collection or taking part are refreshed;
        // balances the employer typed for bonds without accounts stay.
        TTrabalhador trabalhador;
        ok = contas.Excluir(true, false, true) &&
             trabalhador.AtualizarSaldosRescisorios(contas.TipoInscricao, contas.Inscricao);
        if (ok)
            transacao.Confirmar();
    }
    // A failure records 144 and the load goes on with the next record.
    if (!ok)
        Registrar(144, numero, QStringLiteral("Inscrição: ") + Pos(linha, 73, 14), linha.at(0));
}

void TArqCargaSaldo::Armazenar(const TContaCarga &lida, int numero)
{
    // A key with no bond records 289 with the PIS and stores nothing.
    const auto vinculo = m_vinculos.constFind(lida.Chave);
    if (vinculo == m_vinculos.constEnd()) {
        Registrar(289, numero, QStringLiteral("PIS: ") + QString::number(lida.Chave.PIS), QLatin1Char('2'));
        return;
    }
    TContaCarga conta = lida;
    conta.EstadoVinculo = vinculo->Estado;
    conta.AtualizaRescisao = vinculo->AtualizaRescisao;
    if (conta.EstadoVinculo != EstadoMovimento::Fora) {
        // A bond in a collection keeps its balances until the user confirms the new ones.
        m_retidas.append(conta);
        return;
    }
    // Everything for one account commits in its own transaction; a failure records 144 and rolls
    // back only that account.
    QString mensagem;
    bool ok = false;
    bool alteracao = false;
    {
        TTransacao transacao(Banco());
        ok = true;
        if (!m_substituidos.contains(conta.Chave)) {
            // The bond's accounts of an earlier load go; a second account of the bond in this file
            // is added beside the first.
            TContaSaldoTrabalhador anteriores;
            anteriores.Carregar = false;
            anteriores.DefinirChave(conta.Chave);
            ok = anteriores.Excluir(false, false, true);
        }
        ok = ok && GravarConta(conta, mensagem);
        // The name is recorded only for PIS situation 2, bonds that update rescissions and a
        // non-empty name; alteracao tells whether it differed from the stored name.
        if (ok && conta.SituacaoPIS == 2 && conta.AtualizaRescisao && !conta.Nome.isEmpty()) {
            TAlteracaoCadastral alteracaoNome;
            const QString pis = QString::number(conta.Chave.PIS);
            alteracao = !alteracaoNome.MesmoNome(conta.Nome, pis);
            ok = alteracaoNome.RegistrarNomeConta(conta.Chave.TipoInscricao, conta.Chave.Inscricao, conta.Chave.PIS,
                                                  conta.Chave.Categoria, conta.Chave.DataAdmissao, conta.Nome,
                                                  conta.NumeroEmpresaNolva, conta.NumeroEmpregadoNolva);
        }
        if (ok)
            transacao.Confirmar();
    }
    if (!ok) {
        Registrar(144, numero, QStringLiteral("PIS: ") + QString::number(conta.Chave.PIS), QLatin1Char('2'));
        return;
    }
    // Added only after the commit, so when the first account of a bond fails, the next one of that
    // bond deletes the earlier accounts again.
    m_substituidos.insert(conta.Chave);
    m_alteracoesCriadas = m_alteracoesCriadas || alteracao;
    ++m_contasGravadas;
}

bool TArqCargaSaldo::GravarConta(const TContaCarga &c, QString &mensagem)
{
    // Copies a read account into a rule object and stores it, converting cents to currency units;
    // the object's message is handed back whether or not it stored.
    TContaSaldoTrabalhador conta;
    conta.Carregar = false;
    conta.DefinirChave(c.Chave);
    conta.Trabalhador().Nome = c.Nome;
    conta.NumeroEmpregadoNolva = c.NumeroEmpregadoNolva;
    conta.SituacaoContaEmpregado = c.SituacaoConta;
    conta.SituacaoPIS = c.SituacaoPIS;
    conta.AnoMaiorCompetencia = c.AnoMaiorCompetencia;
    conta.MesMaiorCompetencia = c.MesMaiorCompetencia;
    conta.SaldoRescisorio = static_cast<double>(c.SaldoCentavos) / 100.0;
    conta.DataGravacaoArquivo = c.DataGravacaoArquivo;
    conta.SituacaoContaEmpresa = c.SituacaoContaEmpresa;
    conta.NumeroEmpresaNolva = c.NumeroEmpresaNolva;
    conta.DataCreditoJuros = c.DataCreditoJuros;
    const bool ok = conta.Gravar(c.AtualizaRescisao);
    mensagem = conta.Mensagem;
    return ok;
}

bool TArqCargaSaldo::ConfirmarContas(const QList<TContaCarga> &contas, QString &mensagem)
{
    // Stores the accounts held back from bonds in a collection in one transaction: any failing
    // bond returns before Confirmar, so none of them is kept.
    mensagem.clear();
    TDBUtils &banco = *BancoDados();
    // The accounts of each bond together, in the order the bonds first appear.
    QList<TChaveVinculo> vinculos;
    // Pointers into contas, valid only while this call runs.
    QHash<TChaveVinculo, QList<const TContaCarga *>> porVinculo;
    for (const TContaCarga &c : contas) {
        auto &lista = porVinculo[c.Chave];
        if (lista.isEmpty())
            vinculos.append(c.Chave);
        lista.append(&c);
    }
    try {
        TTransacao transacao(banco);
        for (const TChaveVinculo &chave : vinculos)
            if (!ConfirmarVinculo(chave, porVinculo.value(chave), mensagem))
                return false;
        transacao.Confirmar();
        return true;
    } catch (const EErro &) {
        mensagem = kErroBanco;
        return false;
    }
}

bool TArqCargaSaldo::ConfirmarVinculo(const TChaveVinculo &chave, const QList<const TContaCarga *> &contas,
                                      QString &mensagem)
{
    // Replaces one bond's accounts: deletes the earlier ones, stores each new one, clears a closed
    // or processed calculation, takes the bond out of its collection and recomputes its deposits
    // and totals.
    TContaSaldoTrabalhador anteriores;
    anteriores.Carregar = false;
    anteriores.DefinirChave(chave);
    if (!anteriores.Excluir(false, false, false)) {
        mensagem = kErroBanco;
        return false;
    }
    int estado = 0;
    for (const TContaCarga *c : contas) {
        // Armazenar gives every account of a bond the bond's state, so the last one's state stands
        // for all of them.
        estado = c->EstadoVinculo;
        if (!GravarConta(*c, mensagem)) {
            // Replaces GravarConta's own message with the database code.
            mensagem = kErroBanco;
            return false;
        }
    }
    if (estado == EstadoMovimento::Fechado || estado == EstadoMovimento::Processado) {
        TRescisao rescisao;
        if (!rescisao.LimparCalculo(chave.TipoInscricao, chave.Categoria, chave.DataAdmissao, chave.PIS,
                                    chave.Inscricao)) {
            mensagem = kErroBanco;
            return false;
        }
    }
    // The bond leaves the collection, whatever its state was: its amounts must be computed again
    // from the new balance.
    TArvore arvore;
    arvore.AtualizarEstado(chave.TipoInscricao, EstadoMovimento::Fora, chave.DataAdmissao, chave.Categoria, chave.PIS,
                           chave.Inscricao);
    // The deposits first, then their totals; a deposit without its index leaves nothing stored.
    TComplementoSaldo complementos;
    // A positive result from RecalcularTodos is taken as failure, and its message is passed on.
    if (complementos.RecalcularTodos(chave.TipoInscricao, chave.PIS, chave.Inscricao) > 0) {
        mensagem = complementos.Mensagem;
        return false;
    }
    TComplementoSaldo::AtualizarTotais(chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria,
                                       chave.DataAdmissao);
    return true;
}

// ------------------------------------------------------------------------------ job

bool TCargaSaldo::Executar(TAcompanhamento &acompanhamento)
{
    // Runs the load as a job with the job's file and date, then copies every result out; Mensagem
    // stays empty on success.
    TArqCargaSaldo arquivo;
    arquivo.NomeArquivo = Arquivo;
    arquivo.DataCarga = DataCarga;
    const bool ok = arquivo.Importar(acompanhamento);
    Mensagem = ok ? QString() : arquivo.Mensagem;
    Valido = arquivo.Valido();
    Interrompida = arquivo.Interrompida();
    AlteracoesCriadas = arquivo.AlteracoesCriadas();
    ContasGravadas = arquivo.ContasGravadas();
    VinculosAtualizados = arquivo.VinculosAtualizados();
    Achados = arquivo.Achados();
    ContasRetidas = arquivo.ContasRetidas();
    return ok;
}
