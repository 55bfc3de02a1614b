/*
 * Reads employment bonds (SFGTBG04 rows joined with their movement type) and checks them field by
 * field for the register. Each query result is walked row by row: CarregarCampos copies the row
 * into the public fields, and the employer, worker and rescission records are reached lazily
 * through Empresa(), Trabalhador() and Rescisao(). Each check clears Mensagem and leaves one
 * message code on failure. ValidarVinculos runs the whole chain for every remaining row, can
 * register the failure, and stores the bond's validation flag. TCadastroConhecido reads grouped
 * totals once so the admission and movement checks can skip a query per bond.
 */
#include "unVinculo.h"

#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unInconsistencia.h"
#include "unRelacionado.h"
#include "unRescisao.h"
#include "unResponsavel.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTrabalhador.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"

#include <functional>
#include <vector>

using U = TUtilitarios;

namespace
{

// Code put in Mensagem when a caught EErro comes from a database call in this file.
const QString kErroBanco = QStringLiteral("0144");
// The CBO that category 6 must carry and that every other category must not carry (ValidarCBO).
const QString kCboDomestico = QStringLiteral("005121");

// A date that holds a day: neither empty nor unreadable.
bool Presente(TDateTime data)
{
    return !Datas::Vazia(data) && data != DataInvalida;
}

// A date the rules can compare with: present and from 1900 on.
bool Utilizavel(TDateTime data)
{
    return Presente(data) && U::AvaliarData(data) == 0;
}

TDateTime Dia(int ano, int mes, int dia)
{
    return Datas::Codificar(ano, mes, dia);
}

// Linear membership test: Entre(4, {1, 3, 4}) is true, and an empty list always gives false.
bool Entre(int valor, std::initializer_list<int> lista)
{
    for (int v : lista)
        if (v == valor)
            return true;
    return false;
}

bool Preenchido(const QString &texto)
{
    return !U::Vazio(texto);
}

bool Zero(const QString &texto)
{
    // Blank or non-numeric text is not "zero": " 000 " trims to "000" and gives true, while "" and
    // "0a" give false.
    const QString t = texto.trimmed();
    return !t.isEmpty() && U::SomenteNumeros(t) && t.toLongLong() == 0;
}

int AnoMes(TDateTime data)
{
    // Year times 100 plus month, so competences compare as plain integers: 15 Mar 2001 gives
    // 200103.
    return Datas::Ano(data) * 100 + Datas::Mes(data);
}

} // namespace

TVinculo::TVinculo()
{
    // Select and From must be set before any query is built by Consulta.
    Inicializar();
}

TVinculo::~TVinculo() = default;

void TVinculo::Inicializar()
{
    // These columns are exactly the ones CarregarCampos reads; DE_MOVIMENTACAO comes from the
    // joined movement table.
    Select = QStringLiteral(
        "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
        "VINC.CO_MOVIMENTACAO, VINC.CO_CBO, VINC.CO_SAQUE, VINC.DT_OPCAO, VINC.NU_TIPO_INSO_TMDR, "
        "VINC.NU_INSCRICAO_TMDR, VINC.IC_AVISO_PREVIO, VINC.DT_INICIO_AVISO_PRVO, VINC.IC_REPOSICAO_VAGAS, "
        "VINC.QT_HORAS_TRBS_SMNA, VINC.IC_ESTADO_MOVIMENTO, VINC.DT_MOVIMENTACAO_VINCULO, "
        "VINC.IC_VALIDACAO_VINCULO, TIPMOV.DE_MOVIMENTACAO ");
    // Inner join: a bond whose CO_MOVIMENTACAO has no row in SFGTBT07 is left out of every query
    // built by Consulta.
    From = QStringLiteral("FROM SFGTBG04_VINCULO_EMPREGATICIO VINC   JOIN SFGTBT07_TIPO_MOVIMENTACAO TIPMOV   "
                          "ON VINC.CO_MOVIMENTACAO = TIPMOV.CO_MOVIMENTACAO ");
}

void TVinculo::LiberarObjetos()
{
    // Drops the related records and cached account values, so the next accessor call goes through
    // Relacionado again. m_dono is not touched.
    m_empresa.reset();
    m_trabalhador.reset();
    m_rescisao.reset();
    m_ultimaGravacaoContas.reset();
    m_saldoContas.reset();
}

void TVinculo::CarregarCampos()
{
    TNegocio::CarregarCampos();
    // The key fields are assigned through the TChaveVinculo base from the current row, all five at
    // once.
    static_cast<TChaveVinculo &>(*this) = TChaveVinculo::DaLinha(DataSet());
    CodigoMovimentacao = Texto("CO_MOVIMENTACAO");
    CBO = Texto("CO_CBO");
    CodigoSaque = Texto("CO_SAQUE");
    DataOpcao = Data("DT_OPCAO");
    TipoInscricaoTomador = Inteiro("NU_TIPO_INSO_TMDR");
    InscricaoTomador = InteiroLongo("NU_INSCRICAO_TMDR");
    AvisoPrevio = Inteiro("IC_AVISO_PREVIO");
    DataInicioAviso = Data("DT_INICIO_AVISO_PRVO");
    ReposicaoVagas = Texto("IC_REPOSICAO_VAGAS");
    HorasSemanais = Inteiro("QT_HORAS_TRBS_SMNA");
    EstadoMovimento = Inteiro("IC_ESTADO_MOVIMENTO");
    DataMovimentacao = Data("DT_MOVIMENTACAO_VINCULO");
    // Only 'S' marks the bond inconsistent; any other text reads as false.
    Inconsistente = Texto("IC_VALIDACAO_VINCULO") == QLatin1String("S");
    DescricaoMovimentacao = Texto("DE_MOVIMENTACAO");
    // The bank data are not columns of this query. Clearing them stops a previous row's values
    // from surviving; ValidarVinculo may fill them from the worker's reading.
    Banco.clear();
    Agencia.clear();
    Conta.clear();
}

TChaveVinculo TVinculo::Chave() const
{
    // Returns a copy of only the key part of this record.
    return *this;
}

// ------------------------------------------------------------------------------ related records

TEmpresa &TVinculo::Empresa()
{
    return Relacionado(m_empresa, Carregar, [this](TEmpresa &e) { e.LocalizarEmpresa(TipoInscricao, Inscricao); });
}

TTrabalhador &TVinculo::Trabalhador()
{
    // A bond created by its worker (m_dono) answers with that worker rather than loading a second
    // worker record.
    if (m_dono)
        return *m_dono;
    return Relacionado(m_trabalhador, Carregar, [this](TTrabalhador &t) {
        // Otherwise the worker is looked up by this bond's full key, with the numbers passed as
        // text.
        t.LocalizarVinculoTrabalhador(TipoInscricao, QString::number(Inscricao), DataAdmissao, Categoria,
                                      QString::number(PIS));
    });
}

TRescisao &TVinculo::Rescisao()
{
    // Measured before Relacionado, because that call fills m_rescisao.
    const bool nova = !m_rescisao;
    TRescisao &r = Relacionado(m_rescisao, Carregar, [this](TRescisao &carga) {
        carga.LocalizarRescisao(TipoInscricao, Categoria, DataAdmissao, PIS, Inscricao);
    });
    if (nova) {
        // A bond not stored yet still gives its data their key.
        r.TipoInscricao = TipoInscricao;
        r.Inscricao = Inscricao;
        r.PIS = PIS;
        r.Categoria = Categoria;
        r.DataAdmissao = DataAdmissao;
    }
    return r;
}

QString TVinculo::DescricaoAvisoPrevio() const
{
    // Values outside 1 to 3 give an empty text; ValidarAvisoPrevio refuses them.
    switch (AvisoPrevio) {
    case 1:
        return QStringLiteral("1 - Trabalhado");
    case 2:
        return QStringLiteral("2 - Indenizado");
    case 3:
        return QStringLiteral("3 - Ausência/Dispensa");
    default:
        return QString();
    }
}

// ------------------------------------------------------------------------------ queries

QString TVinculo::Consulta(const QString &resto) const
{
    // resto starts with a WHERE clause or directly with ORDER BY.
    return Select + QLatin1Char(' ') + From + QLatin1Char(' ') + resto;
}

namespace
{
// Orders rows by the full bond key. The leading space lets it follow a condition directly.
const QString kOrdem = QStringLiteral(" ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, "
                                      "VINC.DT_ADMISSAO_VINCULO, VINC.NU_CATEGORIA");
}

bool TVinculo::ConsultarChave(const TChaveVinculo &chave)
{
    // The condition's columns carry the VINC. alias used in From.
    return Abrir(Consulta(QStringLiteral("WHERE ") + chave.Condicao(QStringLiteral("VINC.")) + kOrdem));
}

bool TVinculo::LocalizarVinculo()
{
    return ConsultarChave(Chave());
}

bool TVinculo::LocalizarChave(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao)
{
    // Turns a raised EErro into false with "0144", whereas LocalizarVinculo lets the error
    // propagate. Note that the parameter order differs from the key's brace order (tipo,
    // inscricao, pis, categoria, admissao).
    Mensagem.clear();
    try {
        return ConsultarChave({tipo, inscricao, pis, categoria, admissao});
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

bool TVinculo::ListarEmMovimento(bool todos, int tipo, TDateTime admissao, int categoria, qint64 pis, qint64 inscricao)
{
    QString condicao = QStringLiteral("WHERE VINC.IC_ESTADO_MOVIMENTO = 1");
    if (!todos) {
        if (tipo > 0)
            condicao += QStringLiteral(" AND VINC.NU_TIPO_INSO_EMPRA = ") + QString::number(tipo);
        if (inscricao > 0)
            condicao += QStringLiteral(" AND VINC.NU_INSCRICAO = ") + QString::number(inscricao);
        if (pis > 0)
            condicao += QStringLiteral(" AND VINC.NU_PIS = ") + QString::number(pis);
        if (categoria > 0)
            condicao += QStringLiteral(" AND VINC.NU_CATEGORIA = ") + QString::number(categoria);
        if (admissao > 0)
            condicao += QStringLiteral(" AND VINC.DT_ADMISSAO_VINCULO = ") + U::SqlData(admissao);
    }
    return Abrir(Consulta(condicao + kOrdem));
}

bool TVinculo::ListarTodos()
{
    // Trimmed so the text after From starts with ORDER BY itself.
    return Abrir(Consulta(kOrdem.trimmed()));
}

bool TVinculo::ListarAbertos(int tipo, qint64 inscricao)
{
    // COALESCE counts a null state as 0, so such a bond stays listed; only states 2 and 3 are
    // excluded.
    QString condicao = QStringLiteral("WHERE COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) NOT IN (2, 3)");
    // The employer filter applies only for a positive inscricao, and it then uses tipo as given,
    // even when it is 0.
    if (inscricao > 0)
        condicao += QStringLiteral(" AND VINC.NU_TIPO_INSO_EMPRA = ") + U::SqlInteiro(tipo) +
                    QStringLiteral(" AND VINC.NU_INSCRICAO = ") + U::SqlInteiroLongo(inscricao);
    return Abrir(Consulta(condicao + kOrdem));
}

QString TVinculo::ConsultarMovimentacao(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao)
{
    Mensagem.clear();
    try {
        const TResultadoPtr r =
            BancoDados()->OpenQuery(QStringLiteral("SELECT CO_MOVIMENTACAO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") +
                                    TChaveVinculo{tipo, inscricao, pis, categoria, admissao}.Condicao());
        return r->Campo(QStringLiteral("CO_MOVIMENTACAO")).AsString().trimmed();
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return QString();
    }
}

// On failure this returns 0.0 with "0144", so a zero result is only meaningful when Mensagem is
// empty.
double TVinculo::ConsultarDissidio(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao)
{
    Mensagem.clear();
    try {
        const TResultadoPtr r =
            BancoDados()->OpenQuery(QStringLiteral("SELECT VR_DISSIDIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ") +
                                    TChaveVinculo{tipo, inscricao, pis, categoria, admissao}.Condicao());
        return r->Campo(QStringLiteral("VR_DISSIDIO")).AsFloat();
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return 0.0;
    }
}

// ------------------------------------------------------------------------------ validation state

bool TVinculo::GravarValidacao(bool todos, bool inconsistente)
{
    // The in-memory flag changes even if the write below fails.
    Inconsistente = inconsistente;
    const QString sql =
        QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = ") + U::SqlFlag(inconsistente);
    try {
        TTransacaoPropria transacao(TNegocio::Banco());
        if (todos) {
            // With no WHERE, every stored bond gets the same flag. The next statement then moves
            // every inconsistent bond in state 1 back to state 0.
            TNegocio::Banco().ExecSql(sql);
            TNegocio::Banco().ExecSql(
                QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET   IC_ESTADO_MOVIMENTO = 0    "
                               "               WHERE  IC_VALIDACAO_VINCULO  = 'S' AND "
                               "IC_ESTADO_MOVIMENTO = 1"));
        } else {
            // Only a bond taking part leaves the collection; closed and processed bonds keep their state.
            const QString estado = inconsistente
                                       ? QStringLiteral(", IC_ESTADO_MOVIMENTO = CASE WHEN IC_ESTADO_MOVIMENTO = 1 "
                                                        "THEN 0 ELSE IC_ESTADO_MOVIMENTO END")
                                       : QString();
            TNegocio::Banco().ExecSql(sql + estado + QStringLiteral(" WHERE ") + Chave().Condicao());
            // Mirrors in memory what the CASE did to the stored row.
            if (inconsistente && EstadoMovimento == 1)
                EstadoMovimento = 0;
        }
        transacao.Confirmar();
        return true;
    } catch (const EErro &) {
        Mensagem = kErroBanco;
        return false;
    }
}

bool TVinculo::ValidarTrabalhadorInicio()
{
    TTrabalhador &t = Trabalhador();
    // Each check is paired with the record that runs it, because the failing record's own Mensagem
    // is copied. The order is fixed and the first failure wins: with a bad PIS and a blank CBO,
    // only the PIS code is reported.
    const std::vector<std::pair<TNegocio *, std::function<bool()>>> passos = {
        {&t, [&t] { return t.ValidarPIS(); }},
        {&t, [&t] { return t.ValidarCPF(); }},
        {this, [this] { return ValidarCategoria(false); }},
        {&t, [&t] { return t.ValidarNome(); }},
        {&t, [&t] { return t.ValidarSexo(); }},
        {&t, [&t] { return t.ValidarGrauInstrucao(); }},
        {this, [this] { return ValidarCBO(); }},
        {&t, [&t] { return t.ValidarCTPS(true); }},
        {&t, [&t] { return t.ValidarSerieCTPS(true); }},
        {&t, [&t] { return t.ValidarDataNascimento(); }},
        {this, [this] { return ValidarDataAdmissao(true); }},
        {this, [this] { return ValidarDataOpcao(); }},
        {this, [this] { return ValidarDataMovimentacao(); }},
        {this, [this] { return ValidarMovimentacao(); }},
        {this, [this] { return ValidarAvisoPrevio(); }},
        {this, [this] { return ValidarDataInicioAviso(); }},
        {this, [this] { return ValidarHorasSemanais(); }},
        {this, [this] { return ValidarReposicaoVagas(); }},
        {this, [this] { return ValidarCodigoSaque(); }},
        {this, [this] { return ValidarTipoInscricaoTomador(); }},
        {this, [this] { return ValidarInscricaoTomador(); }},
        {this, [this] { return ValidarBanco(); }},
        {this, [this] { return ValidarAgencia(); }},
        {this, [this] { return ValidarConta(); }},
    };
    for (const auto &[registro, validar] : passos) {
        if (!validar()) {
            Mensagem = registro->Mensagem;
            return false;
        }
    }
    return true;
}

std::optional<double> TVinculo::SaldoContas()
{
    // m_saldoContas is not filled here. Without it, each call queries the accounts again.
    if (m_saldoContas)
        return m_saldoContas->soma;
    TContaSaldoTrabalhador contas;
    contas.DefinirChave(Chave());
    if (!contas.ExisteSaldo())
        return std::nullopt;
    return contas.SomaSaldo();
}

TDateTime TVinculo::UltimaGravacaoContas()
{
    if (m_ultimaGravacaoContas)
        return *m_ultimaGravacaoContas;
    TContaSaldoTrabalhador contas;
    contas.DefinirChave(Chave());
    // Latest DataGravacaoArquivo among this bond's accounts listed with {1, 2, 3}; the result is
    // DataVazia when none is found.
    contas.ListarPorVinculo({1, 2, 3});
    TDateTime gravacao = DataVazia;
    for (contas.Primeiro(); !contas.Fim(); contas.Proximo())
        gravacao = qMax(gravacao, contas.DataGravacaoArquivo);
    return gravacao;
}

bool TVinculo::ValidarRescisao()
{
    TRescisao &r = Rescisao();
    // The checks read the bond as it is here, which may not be stored yet: its key too, since the
    // category or admission date may have changed since the rescission data were taken.
    static_cast<TChaveVinculo &>(r) = Chave();
    // The rescission checks read this bond's movement, movement date and notice type, not stored
    // values.
    r.DefinirDadosVinculo({CodigoMovimentacao, DataMovimentacao, AvisoPrevio});
    const std::vector<std::function<bool()>> passos = {
        [&r] { return !(r.DataDissidio > 0) || r.ValidarDataDissidio(); },
        [&r] { return r.ValidarValorDissidio(); },
        [&r] { return r.ValidarRemuneracoesI3(false); },
        [&r] { return r.ValidarRemuneracaoAnterior(); },
        [&r] { return r.ValidarRemuneracaoRescisao(); },
        [&r] { return r.ValidarAvisoPrevioIndenizado(); },
        [&r] { return r.ValidarTipoPensao(); },
        [&r] { return r.ValidarPensaoPercentual(); },
        [&r] { return r.ValidarPensaoValor(); },
    };
    for (const auto &validar : passos) {
        if (!validar()) {
            // The first failing check's code is taken from the rescission record.
            Mensagem = r.Mensagem;
            return false;
        }
    }
    return true;
}

bool TVinculo::ValidarVinculo()
{
    Mensagem.clear();
    // A bond read by its own queries carries no bank data: the worker's reading of it does.
    if (!m_dono && Carregar) {
        const TVinculo &lido = Trabalhador().Vinculo();
        if (Banco.isEmpty() && Agencia.isEmpty() && Conta.isEmpty()) {
            Banco = lido.Banco;
            Agencia = lido.Agencia;
            Conta = lido.Conta;
        }
    }
    // && short-circuits: the rescission checks run only when the worker and bond checks pass.
    return ValidarTrabalhadorInicio() && ValidarRescisao();
}

void TVinculo::ValidarVinculos(bool registrar, TResponsavel *responsavel, TRetValidaCadastro &retorno)
{
    // When no responsible party is given, one is loaded here and owned until the method returns.
    std::unique_ptr<TResponsavel> proprio;
    if (!responsavel) {
        proprio = std::make_unique<TResponsavel>();
        proprio->CarregarResponsavel();
        responsavel = proprio.get();
    }
    TInconsistencia inconsistencia;
    retorno = TRetValidaCadastro();
    // Walks from the current row to the end; it does not rewind first.
    while (!Fim()) {
        TTrabalhador &t = Trabalhador();
        // Stored numbers lose their leading zeros; a blank one stays blank (a director has none).
        if (Preenchido(t.CTPS))
            t.CTPS = U::CompletarCom(t.CTPS.trimmed(), QLatin1Char('0'), 7, true);
        if (Preenchido(t.SerieCTPS))
            t.SerieCTPS = U::CompletarCom(t.SerieCTPS.trimmed(), QLatin1Char('0'), 5, true);
        // A zero notice start becomes the empty date, so the notice checks treat it as absent.
        if (DataInicioAviso == 0)
            DataInicioAviso = DataVazia;

        const bool valido = ValidarVinculo();
        // Captured before GravarValidacao, which puts "0144" in Mensagem when its write fails.
        const QString codigo = Mensagem;
        if (!valido && registrar) {
            TEmpresa &empresa = Empresa();
            // The registration call comes first so it runs for every failing row. Gravado becomes
            // true once any registration succeeded.
            retorno.Gravado =
                inconsistencia.RegistrarInconsistenciaCadastro(
                    codigo, QString::number(responsavel->TipoInscricao), t.Nome,
                    Datas::Formatar(DataAdmissao, QStringLiteral("ddMMyyyy")), QString::number(Categoria), t.PIS,
                    empresa.RazaoSocial, empresa.InscricaoFormatada(), QString::number(empresa.TipoInscricao),
                    responsavel->RazaoSocial, responsavel->InscricaoFormatada()) ||
                retorno.Gravado;
        }
        // Every row's flag is written, whether valid or not. The result of this write is not read.
        GravarValidacao(false, !valido);
        // Ends holding only the last row's result.
        retorno.Mensagem = valido ? QString() : codigo;
        Mensagem = retorno.Mensagem;
        Proximo();
    }
}

// ------------------------------------------------------------------------------ field checks

bool TVinculo::Falha(const char *codigo)
{
    // Lets each check end with return Falha(code).
    Mensagem = QLatin1String(codigo);
    return false;
}

bool TVinculo::ValidarCategoria(bool somenteTabela)
{
    Mensagem.clear();
    // Categories 255 and -1 fail before 0, and all three before the table look-up.
    if (Categoria == 255 || Categoria == -1)
        return Falha("14");
    if (Categoria == 0)
        return Falha("15");
    // A missing table row sets "0336" without returning, so the message survives when no later
    // rule replaces it. Example: category 99, type 2, movement "A1", FPAS not 868 keeps "0336".
    if (!U::ExisteRegistro(QStringLiteral("NU_CATEGORIA"), QStringLiteral("SFGTBT04_CATEGORIA_EMPREGADO"),
                           QStringLiteral("NU_CATEGORIA = ") + QString::number(Categoria)))
        Mensagem = QStringLiteral("0336");
    if (somenteTabela)
        return Mensagem.isEmpty();
    const QString movimentacao = CodigoMovimentacao.trimmed().toUpper();
    if (TipoInscricao == 1 && Categoria == 6) {
        Mensagem = QStringLiteral("0412");
    } else {
        if (Categoria != 6 && movimentacao == QLatin1String("I4"))
            return Falha("0406");
        // Category 5 needs the rescission data's OrigemSaldo to be "N"; this loads the rescission
        // record.
        if (Categoria == 5 && Rescisao().OrigemSaldo.trimmed() != QLatin1String("N")) {
            Mensagem = QStringLiteral("0481");
        } else {
            // FPAS 868 and category 6 go only together, and under FPAS 868 category 6 also refuses
            // movement I1.
            const int fpas = U::TextoParaInteiro(Empresa().FPAS);
            if (fpas == 868 && Categoria != 6)
                Mensagem = QStringLiteral("0431");
            else if (fpas != 868 && Categoria == 6)
                Mensagem = QStringLiteral("0424");
            else if (fpas == 868 && Categoria == 6 && movimentacao == QLatin1String("I1"))
                Mensagem = QStringLiteral("0433");
        }
    }
    return Mensagem.isEmpty();
}

bool TVinculo::ValidarTipoInscricaoTomador()
{
    Mensagem.clear();
    // Only types 0 to 2 are accepted, and type 0 needs a zero registration number.
    if (TipoInscricaoTomador > 2 || TipoInscricaoTomador < 0 || (TipoInscricaoTomador == 0 && InscricaoTomador != 0))
        return Falha("0148");
    return true;
}

bool TVinculo::ValidarInscricaoTomador()
{
    Mensagem.clear();
    // Check digits are tested per type; type 0 has nothing to check.
    if (TipoInscricaoTomador == 1 && !U::ValidarCNPJ(InscricaoTomador))
        return Falha("0069");
    if (TipoInscricaoTomador == 2 && !U::ValidarCEI(InscricaoTomador))
        return Falha("0054");
    return true;
}

bool TVinculo::ValidarCBO()
{
    Mensagem.clear();
    const QString cbo = CBO.trimmed();
    // The pairing rule comes before the blank test, so category 6 with a blank CBO gets "0016",
    // not "0017".
    if (Categoria == 6 && cbo != kCboDomestico)
        return Falha("0016");
    if (Categoria != 6 && cbo == kCboDomestico)
        return Falha("0390");
    if (cbo.isEmpty())
        return Falha("0017");
    if (!U::ExisteRegistro(QStringLiteral("CO_CBO"), QStringLiteral("SFGTBT05_OCUPACAO_NIVEL_4"),
                           QStringLiteral("CO_CBO = ") + U::SqlTexto(cbo)))
        return Falha("0337");
    return true;
}

bool TVinculo::ValidarMovimentacao()
{
    Mensagem.clear();
    const QString codigo = CodigoMovimentacao.trimmed().toUpper();
    if (codigo.isEmpty())
        return Falha("0027");
    // Movement I3 is refused when the rescission balance is positive; this loads the rescission
    // record.
    if (codigo == QLatin1String("I3") && Rescisao().SaldoRescisorio > 0)
        return Falha("0483");
    if (!U::ExisteRegistro(QStringLiteral("CO_MOVIMENTACAO"), QStringLiteral("SFGTBT07_TIPO_MOVIMENTACAO"),
                           QStringLiteral("CO_MOVIMENTACAO = ") + U::SqlTexto(codigo)))
        return Falha("0338");
    return true;
}

bool TVinculo::ValidarDataAdmissao(bool comTrabalhador, const QList<TAdmissaoArquivo> *registros)
{
    Mensagem.clear();
    const int avaliacao = U::AvaliarData(DataAdmissao);
    // An unreadable date (evaluation 2) is reported before a missing one, and evaluation 1 only
    // after the missing-date test.
    if (avaliacao == 2)
        return Falha("0043");
    if (Entre(Categoria, {1, 3, 4, 5, 6, 7}) && Datas::Vazia(DataAdmissao))
        return Falha("0039");
    if (avaliacao == 1)
        return Falha("0046");
    // Categories outside the required list may leave the date empty.
    if (!Presente(DataAdmissao))
        return true;
    if (Categoria == 4 && DataAdmissao < Dia(1998, 1, 22))
        return Falha("0041");
    if (Categoria == 7 && DataAdmissao < Dia(2000, 12, 20))
        return Falha("0040");
    // Without the worker, only the category floor dates are checked.
    if (!comTrabalhador)
        return true;
    const TTrabalhador &t = Trabalhador();
    const TDateTime nascimento = t.DataNascimento;
    if (!Utilizavel(nascimento))
        return true;
    if (nascimento >= DataAdmissao)
        return Falha("0044");
    // The worker's PIS wins when it is positive; otherwise the bond's own PIS is used.
    const qint64 pis = U::TextoParaInteiroLongo(t.PIS) > 0 ? U::TextoParaInteiroLongo(t.PIS) : PIS;
    // registros holds admissions supplied by the caller. Any of them for this PIS earlier than the
    // birth date fails.
    if (registros) {
        for (const TAdmissaoArquivo &registro : *registros)
            if (registro.PIS == pis && Presente(registro.DataAdmissao) && registro.DataAdmissao < nascimento)
                return Falha("0443");
    }
    // The snapshot replaces the query below. Born 1990-05-01 with the PIS's earliest stored
    // admission 1989-01-01 gives "0443".
    if (m_cadastroConhecido) {
        const auto primeira = m_cadastroConhecido->PrimeiraAdmissao.constFind(pis);
        const bool anterior = primeira != m_cadastroConhecido->PrimeiraAdmissao.constEnd() && nascimento > *primeira;
        return anterior ? Falha("0443") : true;
    }
    // Not inside a try: a database failure here propagates to the caller.
    const TResultadoPtr r = BancoDados()->OpenQuery(
        QStringLiteral("SELECT COUNT(VINC.NU_PIS) AS TOTAL_PIS FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                       "JOIN SFGTBG03_EMPREGADO EMPR ON VINC.NU_PIS = EMPR.NU_PIS WHERE EMPR.NU_PIS = %1 AND "
                       "%2 > VINC.DT_ADMISSAO_VINCULO HAVING COUNT(VINC.NU_PIS) > 0")
            .arg(U::SqlInteiroLongo(pis), U::SqlData(nascimento)));
    if (!r->Vazio() && r->Campo(QStringLiteral("TOTAL_PIS")).AsInteger() >= 1)
        return Falha("0443");
    return true;
}

bool TVinculo::ValidarDataOpcao()
{
    Mensagem.clear();
    const int avaliacao = U::AvaliarData(DataOpcao);
    if (avaliacao == 1)
        return Falha("0060");
    if (avaliacao == 2)
        return Falha("0382");
    // The option date is required for categories 1, 3, 4, 5, 6 and 7.
    if (!Presente(DataOpcao))
        return Entre(Categoria, {1, 3, 4, 5, 6, 7}) ? Falha("0057") : true;
    // The admission date is compared only when it is usable.
    const bool admissao = Utilizavel(DataAdmissao);
    if (admissao && DataOpcao < DataAdmissao)
        return Falha("0059");
    if (Entre(Categoria, {1, 3}) && DataOpcao < Dia(1967, 1, 1))
        return Falha("0061");
    if (Categoria == 5 && DataOpcao < Dia(1981, 6, 2))
        return Falha("0394");
    const TDateTime constituicao = Dia(1988, 10, 5);
    // Categories 1 and 3 admitted before 5 Oct 1988 may not opt after that day.
    if (admissao && DataAdmissao < constituicao && DataOpcao > constituicao && Entre(Categoria, {1, 3}))
        return Falha("0058");
    if (Categoria == 4 && DataOpcao < Dia(1998, 1, 22))
        return Falha("0180");
    if (Categoria == 6 && DataOpcao < Dia(2000, 3, 1))
        return Falha("0182");
    if (Categoria == 7 && DataOpcao < Dia(2000, 12, 20))
        return Falha("0181");
    // From that day on, the option must equal the admission. Example: category 1 admitted
    // 1995-03-10 with option 1995-03-11 gives "0056".
    if (admissao && DataAdmissao >= constituicao && DataOpcao != DataAdmissao && Entre(Categoria, {1, 3, 4, 7}))
        return Falha("0056");
    return true;
}

bool TVinculo::ValidarDataMovimentacao()
{
    Mensagem.clear();
    const int avaliacao = U::AvaliarData(DataMovimentacao);
    if (avaliacao == 1)
        return Falha("0051");
    if (avaliacao == 2)
        return Falha("0383");
    // Unlike the option date, the movement date is required for every category.
    if (!Presente(DataMovimentacao))
        return Falha("0050");
    if (Utilizavel(DataOpcao) && DataMovimentacao < DataOpcao)
        return Falha("0426");
    if (Utilizavel(DataAdmissao) && DataMovimentacao < DataAdmissao)
        return Falha("0175");
    if (DataMovimentacao < Dia(1998, 2, 16))
        return Falha("0393");
    // No complement may be of a competence after the termination.
    const int movimento = AnoMes(DataMovimentacao);
    // Latest complement competence per key, 0 when none. Movement 2001-03-15 gives 200103, so a
    // complement of 200104 gives "0441".
    if (m_cadastroConhecido)
        return m_cadastroConhecido->UltimaCompetencia.value(Chave(), 0) > movimento ? Falha("0441") : true;
    const TResultadoPtr r = BancoDados()->OpenQuery(
        QStringLiteral("SELECT AA_COMPETENCIA, MM_COMPETENCIA FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ") +
        Chave().Condicao() + QStringLiteral(" ORDER BY AA_COMPETENCIA, MM_COMPETENCIA"));
    // Rows come in ascending order and the first later competence fails; competence 0 is skipped.
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        const qint64 competencia = r->Campo(QStringLiteral("AA_COMPETENCIA")).AsInteger() * 100 +
                                   r->Campo(QStringLiteral("MM_COMPETENCIA")).AsInteger();
        if (competencia > 0 && movimento < competencia)
            return Falha("0441");
    }
    return true;
}

bool TVinculo::ValidarDataInicioAviso()
{
    Mensagem.clear();
    const int avaliacao = U::AvaliarData(DataInicioAviso);
    const bool presente = Presente(DataInicioAviso);
    // Evaluation 1 is reported first, then a start date given with notice type 2, and only then an
    // unreadable date.
    if (avaliacao == 1)
        return Falha("0331");
    if (presente && AvisoPrevio == 2)
        return Falha("0145");
    if (avaliacao == 2)
        return Falha("0384");
    // The start must fall between admission and movement; each bound is applied only when that
    // date is usable.
    if (presente && ((Utilizavel(DataAdmissao) && DataInicioAviso < DataAdmissao) ||
                     (Utilizavel(DataMovimentacao) && DataInicioAviso > DataMovimentacao)))
        return Falha("0399");
    return true;
}

bool TVinculo::ValidarAvisoPrevio()
{
    Mensagem.clear();
    // I3 with notice type 2 is refused before the range test, so it reports "0423" rather than
    // "0080".
    if (CodigoMovimentacao.trimmed().toUpper() == QLatin1String("I3") && AvisoPrevio == 2)
        return Falha("0423");
    if (!Entre(AvisoPrevio, {1, 2, 3}))
        return Falha("0080");
    return true;
}

bool TVinculo::ValidarHorasSemanais()
{
    Mensagem.clear();
    // Only zero is refused; a negative number of hours passes.
    return HorasSemanais == 0 ? Falha("0111") : true;
}

bool TVinculo::ValidarReposicaoVagas()
{
    Mensagem.clear();
    // Case is ignored, so "s" is accepted.
    const QString valor = ReposicaoVagas.trimmed().toUpper();
    if (valor.isEmpty())
        return Falha("0114");
    if (valor != QLatin1String("S") && valor != QLatin1String("N"))
        return Falha("0115");
    return true;
}

bool TVinculo::ValidarCodigoSaque()
{
    Mensagem.clear();
    const QString saque = CodigoSaque.trimmed();
    if (saque.isEmpty())
        return Falha("0029");
    if (!U::ExisteRegistro(QStringLiteral("CO_SAQUE"), QStringLiteral("SFGTBT06_MOTIVO_SAQUE"),
                           QStringLiteral("CO_SAQUE = ") + U::SqlTexto(saque)))
        return Falha("0030");
    // The reason must exist, and the triple of reason, movement and category must also be listed
    // in SFGTBT23.
    if (!U::ExisteRegistro(QStringLiteral("CO_SAQUE"), QStringLiteral("SFGTBT23_SAQUE_MVMNO_CATEGORIA"),
                           QStringLiteral("CO_SAQUE = %1 AND CO_MOVIMENTACAO = %2 AND NU_CATEGORIA = %3")
                               .arg(U::SqlTexto(saque), U::SqlTexto(CodigoMovimentacao.trimmed().toUpper()),
                                    QString::number(Categoria))))
        return Falha("0480");
    return true;
}

bool TVinculo::ValidarBanco()
{
    Mensagem.clear();
    const QString banco = Banco.trimmed();
    if (Preenchido(banco)) {
        // Three digits that are not all zeros.
        if (banco.size() != 3 || !U::SomenteNumeros(banco) || Zero(banco))
            return Falha("0032");
    } else if (Preenchido(Agencia) || Preenchido(Conta)) {
        return Falha("0031");
    }
    return true;
}

bool TVinculo::ValidarAgencia()
{
    Mensagem.clear();
    const QString agencia = Agencia.trimmed();
    if (Preenchido(agencia)) {
        if (!U::SomenteNumeros(agencia) || Zero(agencia))
            return Falha("0023");
    } else if (Preenchido(Banco) || Preenchido(Conta)) {
        return Falha("0022");
    }
    return true;
}

bool TVinculo::ValidarConta()
{
    Mensagem.clear();
    if (Preenchido(Conta)) {
        if (Zero(Conta))
            return Falha("0150");
        // An account without a bank reports "0032", the same code as a malformed bank.
        if (!Preenchido(Banco))
            return Falha("0032");
        if (!Preenchido(Agencia))
            return Falha("0023");
    } else if (Preenchido(Banco) || Preenchido(Agencia)) {
        return Falha("0150");
    }
    return true;
}

TCadastroConhecido TCadastroConhecido::Ler(TDBUtils &banco)
{
    // Three grouped queries are read once. A bond holding this snapshot in m_cadastroConhecido
    // checks admissions and competences without a query per bond.
    TCadastroConhecido conhecido;
    const TResultadoPtr admissoes = banco.OpenQuery(
        QStringLiteral("SELECT NU_PIS, MIN(DT_ADMISSAO_VINCULO) FROM SFGTBG04_VINCULO_EMPREGATICIO GROUP BY NU_PIS"));
    // Earliest admission per PIS, across every employer.
    for (admissoes->Primeiro(); !admissoes->Fim(); admissoes->Proximo())
        conhecido.PrimeiraAdmissao.insert(admissoes->Campo(0).AsInteger(), admissoes->Campo(1).AsDateTime());
    const TResultadoPtr competencias = banco.OpenQuery(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
        "MAX(AA_COMPETENCIA * 100 + MM_COMPETENCIA) AS COMPETENCIA FROM SFGTBG07_COMPLEMENTO_SALDO GROUP BY "
        "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO"));
    // Latest competence per full bond key, as yyyymm.
    for (competencias->Primeiro(); !competencias->Fim(); competencias->Proximo())
        conhecido.UltimaCompetencia.insert(TChaveVinculo::DaLinha(*competencias),
                                           static_cast<int>(competencias->Campo(5).AsInteger()));
    const TResultadoPtr empresas = banco.OpenQuery(
        QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, SUM(CASE WHEN NU_CATEGORIA = %1 THEN 1 ELSE 0 END), "
                       "SUM(CASE WHEN NU_CATEGORIA <> %1 THEN 1 ELSE 0 END) FROM SFGTBG04_VINCULO_EMPREGATICIO GROUP "
                       "BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO")
            .arg(TEmpresa::CategoriaDomestico));
    // Per employer: the number of bonds of category CategoriaDomestico and the number of all other
    // bonds.
    for (empresas->Primeiro(); !empresas->Fim(); empresas->Proximo())
        conhecido.VinculosEmpresa.insert(
            {static_cast<int>(empresas->Campo(0).AsInteger()), empresas->Campo(1).AsInteger()},
            {empresas->Campo(2).AsInteger(), empresas->Campo(3).AsInteger()});
    return conhecido;
}
