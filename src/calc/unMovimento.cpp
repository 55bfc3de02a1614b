#include "unMovimento.h"

#include "unAlteracaoCadastral.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unInconsistencia.h"
#include "unLeituraVinculos.h"
#include "unNegocio.h"
#include "unRescisao.h"
#include "unResponsavel.h"
#include "unTComplementoSaldo.h"
#include "unTrabalhador.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <QSet>
#include <cmath>
#include <utility>

namespace
{

using U = TUtilitarios;

const QString kOrigemSimulacao = QStringLiteral("SIMULACAO");
const QString kOrigemFechamento = QStringLiteral("FECHAMENTO");

// The program's calculation behind the simulation's view of it.
class TCalculoPadrao : public TCalculoSimulacao
{
public:
    // The payment date the run checked, not read again. A bond that cannot be computed is recorded
    // once, by the simulation.
    TCalculoPadrao()
    {
        m_calculo.DefinirDataPagamento(DataPagamento);
        m_calculo.RegistrarIndicesAusentes = false;
    }
    // The employers' FPAS and SIMPLES option and the accounts' credit dates, one query each,
    // instead of one per bond.
    void PrepararMuitos() override
    {
        m_calculo.CarregarCreditosJuros();
        const TResultadoPtr r = BancoDados()->OpenQuery(
            QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, NU_SIMPLES FROM SFGTBG02_EMPRESA"));
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            m_calculo.DefinirEmpresa(static_cast<int>(r->Campo(0).AsInteger()), r->Campo(1).AsInteger(),
                                     r->Campo(2).AsString(), static_cast<int>(r->Campo(3).AsInteger()));
    }
    bool Calcular(TVinculo &vinculo) override { return m_calculo.Calcular(&vinculo); }
    int Erro() const override { return m_calculo.Erro; }
    const std::array<TParcela, 4> &Parcelas() const override { return m_calculo.Parcelas; }
    double Total() const override { return m_calculo.Total(); }

private:
    TCalculo m_calculo;
};

using TIdentidadeEmpresa = std::pair<int, qint64>; // inscription type and number

} // namespace

// ------------------------------------------------------------------------------ result

double TResultadoSimulacao::Total() const
{
    double total = 0.0;
    for (const TEmpresaSimulada &e : Empresas)
        total += e.Total;
    return total;
}

QList<TVinculoSimulado> TResultadoSimulacao::VinculosEmpresa(int tipo, qint64 inscricao) const
{
    QList<TVinculoSimulado> lista;
    for (const TVinculoSimulado &v : Vinculos)
        if (v.Chave.TipoInscricao == tipo && v.Chave.Inscricao == inscricao)
            lista << v;
    return lista;
}

// ------------------------------------------------------------------------------ opening

TMovimento::TMovimento(TFabricaCalculo fabrica) : m_fabrica(std::move(fabrica))
{
    if (!m_fabrica)
        m_fabrica = [] { return std::make_unique<TCalculoPadrao>(); };
}

TMovimento::~TMovimento() = default;

bool TMovimento::Recusar(const QString &codigo)
{
    Mensagem = codigo;
    U::MostrarMensagem(codigo, TTipoDialogo::Erro);
    return false;
}

bool TMovimento::SalvarAbertura(TDateTime data)
{
    Mensagem.clear();
    if (U::AvaliarData(data) != 0)
        return Recusar(QStringLiteral("FE0063"));
    if (!(data > 0))
        return Recusar(QStringLiteral("FE0062"));
    const bool comIndice =
        !BancoDados()
             ->OpenQuery(QStringLiteral("SELECT DT_RECOLHIMENTO_PRORATA FROM SFGTBT18_INDICE_PRORATA WHERE "
                                        "DT_RECOLHIMENTO_PRORATA = ") +
                         U::SqlData(data))
             ->Vazio();
    if (!comIndice) {
        // Inside the window of the loaded indices only a business day can lack its row.
        if (U::DentroPeriodoProRata(data)) {
            if (!U::DiaUtil(data))
                return Recusar(QStringLiteral("FE0397"));
        }
        return Recusar(QStringLiteral("FE0201"));
    }
    TResponsavel responsavel;
    if (!responsavel.CarregarResponsavel())
        throw ENegocio(QStringLiteral("Não existe responsável cadastrado."));
    responsavel.DataPagamento = data;
    if (!responsavel.GravarDataPagamento()) {
        Recusar(QStringLiteral("FE0144"));
        // What the database holds now decides the payment date and the tree's lines.
        try {
            RecarregarArvore(0);
        } catch (const EErro &) {
            // the database that refused the row may refuse the reading too: 0144 was told
        }
        return false;
    }
    DataPagamento = data;
    m_dataAnterior = data;
    return true;
}

void TMovimento::NovaAbertura()
{
    m_dataAnterior = DataPagamento;
}

bool TMovimento::RetirarFechamento(TArvore &arvore, TIdNo no)
{
    Mensagem.clear();
    if (!arvore.LocalizarNo(no))
        return false;
    const int indice = arvore.IndiceAtual();
    const TRecArvore linha = arvore.Atual();
    const QList<int> fechados{EstadoMovimento::Fechado, EstadoMovimento::Processado};
    // The narrowing of each step: -1 leaves a part of the key open.
    const bool raiz = indice == 0;
    const int tipo = raiz ? -1 : linha.TipoInscricao;
    const qint64 inscricao = raiz ? -1 : linha.Inscricao;
    const qint64 pis = linha.EhVinculo() ? linha.PIS : -1;
    try {
        TTransacaoPropria transacao(*BancoDados());
        TRescisao rescisao;
        if (!rescisao.LimparCalculo(tipo, linha.Categoria, linha.DataAdmissao, pis, inscricao))
            throw EBancoDados(QStringLiteral("Não foi possível limpar o cálculo."));
        if (raiz)
            arvore.Desmarcar(fechados);
        else if (linha.EhEmpresa())
            arvore.DesmarcarEmpresa(no, fechados);
        else
            arvore.DesmarcarVinculo(no);
        TComplementoSaldo complemento;
        complemento.RecalcularTodos(tipo, pis, inscricao);
        if (!complemento.Mensagem.isEmpty())
            throw EBancoDados(QStringLiteral("Não foi possível recalcular os complementos."));
        if (linha.EhVinculo())
            TComplementoSaldo::AtualizarTotais(tipo, inscricao, pis, linha.Categoria, linha.DataAdmissao);
        else
            TComplementoSaldo::AtualizarTotais(tipo, inscricao, -1, 0, DataVazia);
        TAlteracaoCadastral alteracoes;
        if (!raiz) {
            alteracoes.TipoInscricao = QString::number(linha.TipoInscricao);
            alteracoes.Inscricao = QString::number(linha.Inscricao);
            if (linha.EhVinculo()) {
                alteracoes.PIS = QString::number(linha.PIS);
                alteracoes.Categoria = QString::number(linha.Categoria);
                alteracoes.DataAdmissao = linha.DataAdmissao;
            }
        }
        if (!alteracoes.Excluir(raiz))
            throw EBancoDados(QStringLiteral("Não foi possível excluir as alterações cadastrais."));
        transacao.Confirmar();
    } catch (const EErro &) {
        // The tree may show states the rollback took back.
        try {
            arvore.Preencher();
        } catch (...) {
        }
        Mensagem = QStringLiteral("FE0144");
        U::MostrarMensagem(Mensagem, TTipoDialogo::Erro);
        return false;
    }
    // The register changes went with the closing: their name-change lines must go too, or the
    // checks would still refuse those bonds for a change that no longer exists. The closing is
    // taken back whatever happens to the reading.
    try {
        arvore.Preencher();
    } catch (const std::exception &erro) {
        U::TratarExcecao(QStringLiteral("RetirarFechamento"), erro);
    }
    return true;
}

TIdNo TMovimento::PrimeiroVinculoAberto(const TArvore &arvore)
{
    for (const TRecArvore &r : arvore.Registros())
        if (r.EhVinculo() && r.Estado != EstadoMovimento::Fechado)
            return r.No;
    return 0;
}

// ------------------------------------------------------------------------------ simulation

struct TMovimento::TExecucao {
    TArvore &arvore;
    TResponsavel responsavel;
    std::unique_ptr<TCalculoSimulacao> calculo;
    TResultadoSimulacao resultado;
    QHash<TChaveVinculo, int> linhasVinculo;      // bond key -> index of its tree line
    QHash<TIdentidadeEmpresa, int> linhasEmpresa; // employer -> index of its tree line
    TLeituraVinculos leitura;                     // what the checks and the calculation need, read at once
    QString origem;                               // of the participation checks
    // The workers whose bond stays in the collection, per employer (type, inscription, PIS): a
    // guide file carries a worker once per employer.
    QSet<std::pair<qint64, qint64>> trabalhadoresPorEmpresa; // (type and inscription, PIS)
    bool calcular = true;                                    // false: the bonds are only checked
    bool inconsistencia = false;
    bool interrompida = false;

    explicit TExecucao(TArvore &a) : arvore(a) {}

    const TRecArvore *Linha(const TChaveVinculo &chave) const
    {
        const int i = linhasVinculo.value(chave, -1);
        return i < 0 ? nullptr : &arvore.Registros()[i];
    }
};

TResultadoSimulacao TMovimento::Simular(TArvore &arvore, int escopo, const TChaveVinculo &chave)
{
    return Percorrer(arvore, escopo, chave, kOrigemSimulacao, true);
}

bool TMovimento::ValidarFechamento(TArvore &arvore)
{
    const TResultadoSimulacao resultado = Percorrer(arvore, EscopoTodos, {}, kOrigemFechamento, false);
    return resultado.Mensagem.isEmpty();
}

TResultadoSimulacao TMovimento::Percorrer(TArvore &arvore, int escopo, const TChaveVinculo &chave,
                                          const QString &origem, bool calcular)
{
    Mensagem.clear();
    TExecucao execucao(arvore);
    execucao.origem = origem;
    execucao.calcular = calcular;
    TResultadoSimulacao &resultado = execucao.resultado;
    const auto terminar = [&](const QString &codigo, TTipoDialogo tipo) {
        resultado.Mensagem = Mensagem = codigo;
        U::MostrarMensagem(codigo, tipo);
        return resultado;
    };

    // The bonds of the scope must be taking part, as the tree shows them.
    bool participa = false;
    if (escopo == EscopoTodos)
        participa = arvore.ContarParticipantes() > 0;
    else if (escopo == EscopoEmpresa)
        participa = arvore.LocalizarEmpresa(chave.TipoInscricao, chave.Inscricao) &&
                    arvore.Atual().Estado == EstadoMovimento::Participando;
    else
        participa = arvore.LocalizarChave(chave.TipoInscricao, chave.Categoria, QStringLiteral("F"), chave.DataAdmissao,
                                          chave.PIS, chave.Inscricao) &&
                    arvore.Atual().Estado == EstadoMovimento::Participando;
    if (!participa)
        return terminar(QStringLiteral("FE0108"), TTipoDialogo::Informacao);
    // Without an open collection no bond can be computed: said once, not once per bond.
    if (Datas::Vazia(DataPagamento))
        return terminar(QStringLiteral("FE0062"), TTipoDialogo::Erro);
    resultado.DataPagamento = DataPagamento;

    for (int i = 0; i < arvore.Quantidade(); ++i) {
        const TRecArvore &r = arvore.Registros()[i];
        if (r.EhVinculo())
            execucao.linhasVinculo.insert(r.Chave(), i);
        else if (r.EhEmpresa())
            execucao.linhasEmpresa.insert(TIdentidadeEmpresa(r.TipoInscricao, r.Inscricao), i);
    }

    try {
        // The run's marks and findings together: a database failure leaves none of them.
        TTransacaoPropria transacao(*BancoDados());
        execucao.calculo = m_fabrica();
        if (escopo == EscopoVinculo) {
            execucao.leitura.LerAliquotas();
        } else {
            execucao.calculo->PrepararMuitos();
            execucao.leitura.Ler(escopo == EscopoEmpresa ? &chave : nullptr, false);
            if (calcular)
                resultado.Vinculos.reserve(execucao.leitura.Quantidade());
        }
        execucao.responsavel.CarregarResponsavel();
        ApagarInconsistencias(TInconsistencia::ArquivoRescisorio);

        TVinculo vinculo;
        bool listados = false;
        if (escopo == EscopoTodos)
            listados = vinculo.ListarEmMovimento(true, 0, DataVazia, 0, 0, 0);
        else if (escopo == EscopoEmpresa)
            listados = vinculo.ListarEmMovimento(false, chave.TipoInscricao, DataVazia, 0, 0, chave.Inscricao);
        else
            listados = vinculo.LocalizarChave(chave.TipoInscricao, chave.Categoria, chave.DataAdmissao, chave.PIS,
                                              chave.Inscricao);
        if (listados) {
            for (vinculo.Primeiro(); !vinculo.Fim() && !execucao.interrompida; vinculo.Proximo()) {
                ++resultado.Listados;
                SimularVinculo(execucao, vinculo);
            }
        }
        transacao.Confirmar();
    } catch (...) {
        // The tree may show marks the rollback took back.
        try {
            arvore.Preencher();
        } catch (...) {
        }
        throw;
    }

    if (execucao.interrompida)
        return terminar(QStringLiteral("FE0372"), TTipoDialogo::Erro);
    if (execucao.inconsistencia)
        return terminar(QStringLiteral("FE0368"), TTipoDialogo::Informacao);
    if (resultado.Listados == 0)
        return terminar(QStringLiteral("FE0238"), TTipoDialogo::Informacao);
    return resultado;
}

void TMovimento::SimularVinculo(TExecucao &execucao, TVinculo &vinculo)
{
    TResultadoSimulacao &resultado = execucao.resultado;
    // Every employer listed has its row, even when none of its bonds could be computed.
    if (resultado.Empresas.isEmpty() || resultado.Empresas.last().TipoInscricao != vinculo.TipoInscricao ||
        resultado.Empresas.last().Inscricao != vinculo.Inscricao) {
        TEmpresaSimulada empresa;
        empresa.TipoInscricao = vinculo.TipoInscricao;
        empresa.Inscricao = vinculo.Inscricao;
        const int linha =
            execucao.linhasEmpresa.value(TIdentidadeEmpresa(vinculo.TipoInscricao, vinculo.Inscricao), -1);
        empresa.RazaoSocial = linha >= 0 ? execucao.arvore.Registros()[linha].Texto : vinculo.Empresa().RazaoSocial;
        resultado.Empresas << empresa;
    }

    // The checks take the rates and the age of the balances from what the run read at once.
    execucao.leitura.Preparar(vinculo);
    if (!execucao.arvore.ValidarParticipacao(2, &vinculo, execucao.origem, &execucao.responsavel)) {
        Retirar(execucao, vinculo);
        return;
    }
    // A second bond of the same worker and employer waits for the next collection.
    const std::pair<qint64, qint64> trabalhador{vinculo.TipoInscricao * 1000000000000000LL + vinculo.Inscricao,
                                                vinculo.PIS};
    if (execucao.trabalhadoresPorEmpresa.contains(trabalhador)) {
        RegistrarFalha(execucao, vinculo, 359);
        Retirar(execucao, vinculo);
        return;
    }
    if (!execucao.calcular) {
        execucao.trabalhadoresPorEmpresa.insert(trabalhador);
        return;
    }
    TCalculoSimulacao &calculo = *execucao.calculo;
    if (!calculo.Calcular(vinculo)) {
        // A bond whose amounts could not be computed cannot be collected as it stands.
        RegistrarFalha(execucao, vinculo, calculo.Erro() > 0 ? calculo.Erro() : 372);
        Retirar(execucao, vinculo);
        return;
    }
    const double total = calculo.Total();
    if (total < 0) {
        execucao.interrompida = true;
        return;
    }
    const TParcela &multa = calculo.Parcelas()[3];
    double saldoMinimo = 0.0;
    double aliquota = 0.0;
    if (multa.ParcelaBase > 0)
        execucao.leitura.Aliquotas().Vigente(vinculo.Categoria, false, vinculo.DataMovimentacao, saldoMinimo, aliquota);
    if (multa.ParcelaBase > 0 && saldoMinimo > multa.ParcelaBase) {
        RegistrarFalha(execucao, vinculo, 449);
        Retirar(execucao, vinculo);
        return;
    }

    TRescisao &rescisao = vinculo.Rescisao();
    TVinculoSimulado simulado;
    simulado.Chave = vinculo.Chave();
    const TRecArvore *linha = execucao.Linha(simulado.Chave);
    simulado.Nome = linha ? linha->Texto : vinculo.Trabalhador().Nome;
    simulado.DataMovimentacao = vinculo.DataMovimentacao;
    simulado.Remuneracao406 = rescisao.RemuneracaoAnterior;
    simulado.Remuneracao407 = rescisao.RemuneracaoRescisao;
    simulado.Remuneracao408 = rescisao.AvisoPrevio;
    simulado.Remuneracao400 = rescisao.SaldoRescisorio;
    simulado.Total = total;
    simulado.Parcelas = calculo.Parcelas();
    resultado.Empresas.last().Total += total;
    resultado.Vinculos << simulado;
    // Only a bond that stays keeps the worker's other bonds of the employer out.
    execucao.trabalhadoresPorEmpresa.insert(trabalhador);
}

void TMovimento::Retirar(TExecucao &execucao, TVinculo &vinculo)
{
    execucao.inconsistencia = true;
    ++execucao.resultado.Retirados;
    if (const TRecArvore *linha = execucao.Linha(vinculo.Chave())) {
        execucao.arvore.DesmarcarVinculo(linha->No);
        return;
    }
    // A bond the tree does not show yet still leaves the collection.
    execucao.arvore.AtualizarEstado(vinculo.TipoInscricao, EstadoMovimento::Fora, vinculo.DataAdmissao,
                                    vinculo.Categoria, vinculo.PIS, vinculo.Inscricao);
}

void TMovimento::RegistrarFalha(TExecucao &execucao, TVinculo &vinculo, int codigo)
{
    const QString numero = QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
    TEmpresa &empresa = vinculo.Empresa();
    TTrabalhador &trabalhador = vinculo.Trabalhador();
    const TResponsavel &responsavel = execucao.responsavel;
    TInconsistencia inconsistencia;
    const bool gravada = inconsistencia.RegistrarInconsistenciaCadastro(
        numero, responsavel.TipoInscricao > 0 ? QString::number(responsavel.TipoInscricao) : QString(),
        trabalhador.Nome, Datas::Formatar(vinculo.DataAdmissao, QStringLiteral("ddMMyyyy")),
        QString::number(vinculo.Categoria), trabalhador.PIS, empresa.RazaoSocial, empresa.InscricaoFormatada(),
        QString::number(empresa.TipoInscricao), responsavel.RazaoSocial,
        responsavel.TipoInscricao > 0 ? responsavel.InscricaoFormatada() : QString());
    if (!gravada)
        throw EBancoDados(QStringLiteral("Não foi possível registrar a inconsistência ") + numero + QLatin1Char('.'));
}
