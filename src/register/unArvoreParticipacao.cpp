// The participation of bonds in the open collection: the warning before marking, marking one
// bond, an employer or the whole tree, and the checks a bond must pass to take part.
#include "unArvore.h"

#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unInconsistencia.h"
#include "unLeituraVinculos.h"
#include "unMarcacao.h"
#include "unRescisao.h"
#include "unResponsavel.h"
#include "unTrabalhador.h"
#include "unTransacaoPropria.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{

const QString kGravarEstado =
    QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ? WHERE NU_TIPO_INSO_EMPRA = ? AND "
                   "NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO = ?");
const QString kSemVinculo = QStringLiteral("Classe não instanciada ou não é uma classe do tipo TVinculo.");

qint64 Centavos(double valor)
{
    return std::llround(valor * 100.0);
}

// The balance checks apply only to a bond whose fine rests on the bank's balances.
bool SaldoDoBancoConta(const TVinculo &vinculo, const TRescisao &rescisao)
{
    return !(rescisao.ValorDissidio > 0) && vinculo.Categoria != 5 &&
           vinculo.CodigoMovimentacao != QLatin1String("I3") &&
           (rescisao.OrigemSaldo == QLatin1String("C") || rescisao.OrigemSaldo == QLatin1String("N"));
}

// Whether the bond has accounts holding a balance whose sum is not the bond's rescission balance.
bool SaldoDivergente(TVinculo &vinculo, const TRescisao &rescisao)
{
    const std::optional<double> soma = vinculo.SaldoContas();
    return soma && Centavos(rescisao.SaldoRescisorio) != Centavos(*soma);
}

// Whether the tree shows a name of the bond's worker to confirm. The key is compared before the
// line's kind: a run over many bonds asks this of every one of them.
bool NomeAConfirmar(const QVector<TRecArvore> &registros, const TChaveVinculo &chave)
{
    return std::any_of(registros.cbegin(), registros.cend(), [&chave](const TRecArvore &r) {
        return r.PIS == chave.PIS && r.Inscricao == chave.Inscricao && r.TipoInscricao == chave.TipoInscricao &&
               r.Categoria == chave.Categoria && r.DataAdmissao == chave.DataAdmissao && r.EhAlteracaoNome();
    });
}

} // namespace

// ------------------------------------------------------------------------------ warning before marking

QString TArvore::AvisoParticipacao(TIdNo no, int nivel)
{
    const int indice = Indice(no);
    if (indice < 0)
        return QString();
    if (nivel == 0) {
        for (int i = 1; i < m_registros.size(); ++i) {
            const TRecArvore &r = m_registros[i];
            if (!r.Fechada() && (r.EhEmpresa() || r.EhVinculo()) && r.SituacaoConta == 3)
                return QStringLiteral("0416");
        }
        return QString();
    }
    if (nivel == 1) {
        const TRecArvore &empresa = m_registros[indice];
        if (empresa.SituacaoConta == 3)
            return QStringLiteral("0415");
        if (empresa.SituacaoConta != 0)
            return QString();
        const auto [inicio, fim] = FaixaEmpresa(indice);
        for (int i = inicio; i < fim; ++i) {
            const TRecArvore &r = m_registros[i];
            if (!r.EhVinculo())
                continue;
            if (r.Fechada())
                break;
            if (r.SituacaoConta == 3)
                return QStringLiteral("0417");
        }
        return QString();
    }
    return AvisoVinculo(indice);
}

QString TArvore::AvisoVinculo(int indice)
{
    const TRecArvore r = m_registros[indice];
    if (r.SituacaoConta == 3)
        return QStringLiteral("0418");
    TVinculo vinculo;
    if (!vinculo.LocalizarChave(r.TipoInscricao, r.Categoria, r.DataAdmissao, r.PIS, r.Inscricao))
        return QString();
    TRescisao &rescisao = vinculo.Rescisao();
    if (SaldoDoBancoConta(vinculo, rescisao) && SaldoDivergente(vinculo, rescisao))
        return QStringLiteral("0435");
    return QString();
}

// ------------------------------------------------------------------------------ marking

bool TArvore::MarcarVinculo(TIdNo no, bool confirmado)
{
    const int i = Indice(no);
    // A closed or processed bond keeps its state: only the closing's removal moves it back.
    if (!confirmado || i < 0 || !m_registros[i].EhVinculo() || m_registros[i].Fechada())
        return true;
    return MarcarIndice(i, 1, QLatin1String(OrigemParticipar), nullptr);
}

bool TArvore::MarcarEmpresa(TIdNo no, bool confirmado)
{
    const int empresa = Indice(no);
    if (empresa < 0 || !m_registros[empresa].EhEmpresa())
        return true;
    return MarcarAqui(no, confirmado);
}

bool TArvore::MarcarTodos(bool confirmado)
{
    return m_registros.isEmpty() || MarcarAqui(m_registros.first().No, confirmado);
}

bool TArvore::MarcarAqui(TIdNo no, bool confirmado)
{
    TMarcacao marcacao(*this, no, confirmado);
    TAcompanhamento ninguem;
    marcacao.Executar(ninguem);
    marcacao.Mostrar();
    return !marcacao.Recusados();
}

bool TArvore::MarcarMuitos(TIdNo no, bool confirmado, TAcompanhamento &acompanhamento, bool &todos)
{
    todos = true;
    const int linha = Indice(no);
    const bool raiz = linha == 0;
    if (linha < 0 || (!raiz && !m_registros[linha].EhEmpresa()))
        return true;
    const QHash<TChaveVinculo, int> linhas = LinhasAMarcar(linha, confirmado);
    acompanhamento.Fase(1);
    acompanhamento.DefinirMaximo(linhas.size());

    // The lines change as the run goes and the view is told afterwards; the states are written
    // together at its end, one statement prepared once. A run that does not end puts the lines
    // back as the rollback puts the bonds back.
    const QVector<TRecArvore> antes = m_registros;
    QVector<QVector<QVariant>> estados;
    m_pendentesVisao.clear();
    m_adiarVisao = true;
    m_estadosAGravar = &estados;
    const auto encerrar = [&](bool feita) {
        m_estadosAGravar = nullptr;
        m_adiarVisao = false;
        if (feita)
            return;
        m_registros = antes;
        m_pendentesVisao.clear();
        todos = true;
    };
    bool feita = false;
    try {
        // Every mark and every finding of the run together, replacing the findings of the last
        // run: a cancel or a database failure leaves all of them as they were.
        TTransacaoPropria transacao(Banco());
        ApagarInconsistencias(TInconsistencia::ArquivoRescisorio);
        const TChaveVinculo empresa = raiz ? TChaveVinculo{} : m_registros[linha].Chave();
        feita = PercorrerMarcacao(raiz ? nullptr : &empresa, linhas, acompanhamento, todos);
        if (feita) {
            if (!estados.isEmpty())
                Banco().ExecSqlLote(kGravarEstado, estados);
            transacao.Confirmar();
        }
    } catch (...) {
        encerrar(false);
        throw;
    }
    encerrar(feita);
    if (feita)
        acompanhamento.Fase(5);
    return feita;
}

QHash<TChaveVinculo, int> TArvore::LinhasAMarcar(int linha, bool confirmado) const
{
    const auto [inicio, fim] =
        linha == 0 ? std::pair<int, int>(1, static_cast<int>(m_registros.size())) : FaixaEmpresa(linha);
    // A bond without an account at the bank only when the user agreed.
    QHash<TChaveVinculo, int> linhas;
    for (int i = inicio; i < fim; ++i) {
        const TRecArvore &r = m_registros[i];
        if (r.EhVinculo() && !r.Fechada() && (confirmado || r.SituacaoConta != 3))
            linhas.insert(r.Chave(), i);
    }
    return linhas;
}

bool TArvore::PercorrerMarcacao(const TChaveVinculo *empresa, const QHash<TChaveVinculo, int> &linhas,
                                TAcompanhamento &acompanhamento, bool &todos)
{
    const QString origem = QLatin1String(empresa ? OrigemParticiparEmpresa : OrigemParticiparResponsavel);
    // Marking the whole tree records the responsible party with each finding.
    TResponsavel responsavel;
    const bool comResponsavel = !empresa && responsavel.CarregarResponsavel();
    TLeituraVinculos leitura;
    leitura.Ler(empresa, true);
    TVinculo vinculo;
    if (!vinculo.ListarAbertos(empresa ? empresa->TipoInscricao : 0, empresa ? empresa->Inscricao : 0))
        return true;
    for (vinculo.Primeiro(); !vinculo.Fim(); vinculo.Proximo()) {
        const int i = linhas.value(vinculo.Chave(), -1);
        if (i < 0)
            continue;
        if (acompanhamento.Cancelado())
            return false;
        leitura.Preparar(vinculo);
        todos = MarcarLinha(i, vinculo, 2, origem, comResponsavel ? &responsavel : nullptr) && todos;
        acompanhamento.Avancar();
    }
    return true;
}

void TArvore::MostrarEstados()
{
    if (m_visao)
        for (const int i : std::as_const(m_pendentesVisao))
            m_visao->DefinirIcone(m_registros[i].No, m_registros[i].Icone);
    m_pendentesVisao.clear();
}

void TArvore::GravarEstado(const TRecArvore &r, int estado)
{
    if (!m_estadosAGravar) {
        AtualizarEstado(r.TipoInscricao, estado, r.DataAdmissao, r.Categoria, r.PIS, r.Inscricao);
        return;
    }
    m_estadosAGravar->append(
        {estado, r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, Datas::ParaQDate(r.DataAdmissao)});
}

bool TArvore::MarcarIndice(int indice, int modo, const QString &origem, TResponsavel *responsavel)
{
    const TRecArvore &r = m_registros[indice];
    TVinculo vinculo;
    if (!vinculo.LocalizarChave(r.TipoInscricao, r.Categoria, r.DataAdmissao, r.PIS, r.Inscricao))
        return false;
    return MarcarLinha(indice, vinculo, modo, origem, responsavel);
}

bool TArvore::MarcarLinha(int indice, TVinculo &vinculo, int modo, const QString &origem, TResponsavel *responsavel)
{
    const TRecArvore r = m_registros[indice];
    bool passa = ValidarParticipacao(modo, &vinculo, origem, responsavel);
    // A guide file carries a worker once per employer: a second bond waits for another collection.
    if (passa && OutroVinculoParticipando(indice)) {
        Mensagem = QStringLiteral("0359");
        Reportar(modo, Mensagem, vinculo, responsavel);
        passa = false;
    }
    if (!passa) {
        // A bond that took part and no longer passes leaves the collection.
        if (r.Estado == EstadoMovimento::Participando) {
            GravarEstado(r, EstadoMovimento::Fora);
            DefinirEstado(indice, EstadoMovimento::Fora);
            RecalcularEmpresaIndice(IndiceEmpresa(indice));
        }
        return false;
    }
    if (r.Estado != EstadoMovimento::Participando) {
        GravarEstado(r, EstadoMovimento::Participando);
        DefinirEstado(indice, EstadoMovimento::Participando);
    }
    const int empresa = IndiceEmpresa(indice);
    if (empresa > 0 && m_registros[empresa].Estado != EstadoMovimento::Participando)
        DefinirEstado(empresa, EstadoMovimento::Participando);
    return true;
}

bool TArvore::OutroVinculoParticipando(int indice) const
{
    const TRecArvore &r = m_registros[indice];
    const auto [inicio, fim] = FaixaEmpresa(IndiceEmpresa(indice));
    for (int i = inicio; i < fim; ++i) {
        const TRecArvore &outro = m_registros[i];
        if (outro.PIS == r.PIS && i != indice && outro.Estado == EstadoMovimento::Participando && outro.EhVinculo())
            return true;
    }
    return false;
}

// ------------------------------------------------------------------------------ participation checks

bool TArvore::ValidarParticipacao(int modo, TVinculo *vinculo, const QString &origem, TResponsavel *responsavel)
{
    if (!vinculo)
        throw ENegocio(kSemVinculo);
    Mensagem.clear();
    bool valido = true;
    // Each failure is shown or recorded; in modo 1 the first one ends the checks.
    const auto falha = [&](const QString &codigo) {
        Mensagem = codigo;
        valido = false;
        Reportar(modo, codigo, *vinculo, responsavel);
        return modo == 1;
    };
    if (vinculo->Inconsistente && !vinculo->ValidarVinculo()) {
        falha(vinculo->Mensagem);
        return false;
    }
    if (Datas::Vazia(DataPagamento)) {
        falha(QStringLiteral("0062"));
        return false;
    }
    ValidarCondicoes(*vinculo, origem, falha);
    return valido;
}

void TArvore::ValidarCondicoes(TVinculo &vinculo, const QString &origem,
                               const std::function<bool(const QString &)> &falha)
{
    if (TemAlteracaoNome(vinculo.PIS) && NomeAConfirmar(m_registros, vinculo.Chave()) && falha(QStringLiteral("0139")))
        return;
    // A bond must bring something to collect: with nothing declared its guide would carry 0,00.
    if (!vinculo.ValidarRescisao() && falha(vinculo.Mensagem))
        return;
    if (!vinculo.Rescisao().ValidarTotalInformado() && falha(vinculo.Rescisao().Mensagem))
        return;
    if (DataPagamento < vinculo.DataAdmissao && falha(QStringLiteral("0141")))
        return;
    TRescisao &rescisao = vinculo.Rescisao();
    if (SaldoDoBancoConta(vinculo, rescisao)) {
        // The newest load of the bond's accounts decides how old its balances are.
        const TDateTime gravacao = vinculo.UltimaGravacaoContas();
        if (!Datas::Vazia(gravacao) && DataPagamento - gravacao > 15 && falha(QStringLiteral("0142")))
            return;
        const bool marcandoMuitos =
            origem == QLatin1String(OrigemParticiparEmpresa) || origem == QLatin1String(OrigemParticiparResponsavel);
        if (marcandoMuitos && vinculo.EstadoMovimento == EstadoMovimento::Fora && SaldoDivergente(vinculo, rescisao) &&
            falha(QStringLiteral("0454")))
            return;
    }
    if (!Datas::Vazia(vinculo.DataMovimentacao) && DataPagamento + 30 < vinculo.DataMovimentacao &&
        falha(QStringLiteral("0223")))
        return;
    if (rescisao.DataDissidio > DataPagamento)
        falha(QStringLiteral("0420"));
}

void TArvore::Reportar(int modo, const QString &codigo, TVinculo &vinculo, TResponsavel *responsavel)
{
    if (modo == 1) {
        TUtilitarios::MostrarMensagem(QStringLiteral("FE") + codigo, TTipoDialogo::Erro);
        return;
    }
    LocalizarChave(vinculo.TipoInscricao, vinculo.Categoria, QStringLiteral("F"), vinculo.DataAdmissao, vinculo.PIS,
                   vinculo.Inscricao);
    TEmpresa &empresa = vinculo.Empresa();
    TTrabalhador &trabalhador = vinculo.Trabalhador();
    TInconsistencia inconsistencia;
    const bool gravada = inconsistencia.RegistrarInconsistenciaCadastro(
        codigo, responsavel ? QString::number(responsavel->TipoInscricao) : QString(), trabalhador.Nome,
        Datas::Formatar(vinculo.DataAdmissao, QStringLiteral("ddMMyyyy")), QString::number(vinculo.Categoria),
        trabalhador.PIS, empresa.RazaoSocial, empresa.InscricaoFormatada(), QString::number(empresa.TipoInscricao),
        responsavel ? responsavel->RazaoSocial : QString(),
        responsavel ? responsavel->InscricaoFormatada() : QString());
    // A refusal nobody could read about later must not pass unnoticed.
    if (!gravada)
        throw EBancoDados(QStringLiteral("Não foi possível registrar a inconsistência ") + codigo + QLatin1Char('.'));
}
