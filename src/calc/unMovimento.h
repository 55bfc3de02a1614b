#pragma once

#include "unArvore.h"
#include "unChaveVinculo.h"
#include "unTCalculo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class TResponsavel;
class TVinculo;

// One employer of a simulation: the sum of the totals of its bonds that were computed.
struct TEmpresaSimulada {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    double Total = 0.0;
};

// One bond computed by a simulation, with the four bases it was computed on and its portions.
struct TVinculoSimulado {
    TChaveVinculo Chave;
    QString Nome;
    TDateTime DataMovimentacao = DataVazia;
    double Remuneracao406 = 0.0; // VR_REMUNERACAO_ANTERIOR_RSCSO
    double Remuneracao407 = 0.0; // VR_REMUNERACAO_RESCISAO
    double Remuneracao408 = 0.0; // VR_AVISO_PREVIO
    double Remuneracao400 = 0.0; // VR_SALDO_RESCISORIO
    double Total = 0.0;
    std::array<TParcela, 4> Parcelas; // 406, 407, 408, 400
};

// What a simulation hands to the window and to the command line.
struct TResultadoSimulacao {
    TDateTime DataPagamento = DataVazia;
    QList<TEmpresaSimulada> Empresas; // in the order listed
    QList<TVinculoSimulado> Vinculos; // the computed bonds, in the order listed
    int Listados = 0;                 // bonds the run went through
    int Retirados = 0;                // bonds taken out of the collection
    // The coded message that ended the run ("FE0108", "FE0062", "FE0372", "FE0368", "FE0238"); empty when
    // the result is to be shown.
    QString Mensagem;

    bool Exibir() const { return Mensagem.isEmpty(); }
    double Total() const;
    // The computed bonds of one employer.
    QList<TVinculoSimulado> VinculosEmpresa(int tipo, qint64 inscricao) const;
};

// What the simulation needs of the calculation of one bond.
class TCalculoSimulacao
{
public:
    virtual ~TCalculoSimulacao() = default;
    // Before a run over many bonds: what every bond needs, read at once.
    virtual void PrepararMuitos() {}
    virtual bool Calcular(TVinculo &vinculo) = 0;
    virtual int Erro() const = 0;
    virtual const std::array<TParcela, 4> &Parcelas() const = 0;
    virtual double Total() const = 0;
};

// Creates the calculation of one run (it reads the business days and the index tables).
using TFabricaCalculo = std::function<std::unique_ptr<TCalculoSimulacao>()>;

// The open collection: its opening with the payment date, the remembered date of a new opening,
// and the simulation of the amounts of the bonds taking part. Every refusal is shown as its coded
// message and left in Mensagem.
class TMovimento
{
public:
    // Scopes of a simulation.
    static constexpr int EscopoTodos = 0;
    static constexpr int EscopoEmpresa = 1;
    static constexpr int EscopoVinculo = 2;

    // The calculation of each simulation; by default the program's TCalculo.
    explicit TMovimento(TFabricaCalculo fabrica = {});
    ~TMovimento();
    TMovimento(const TMovimento &) = delete;
    TMovimento &operator=(const TMovimento &) = delete;

    QString Mensagem;

    // Opens (or moves) the collection to the payment date: "FE0063" invalid date, "FE0062" empty,
    // "FE0397" not a business day within the window of the loaded indices, "FE0201" outside that
    // window, "FE0144" when it could not be stored (the tree is reloaded from the database).
    // Stores SFGTBG01_ABERTURA_RECOLHIMENTO with the responsible party and sets DataPagamento.
    // A register without a responsible party raises ENegocio.
    bool SalvarAbertura(TDateTime data);

    // A new opening remembers the payment date in force; cancelling it hands that date back.
    void NovaAbertura();
    TDateTime CancelarAbertura() const { return m_dataAnterior; }
    TDateTime DataAnterior() const { return m_dataAnterior; }

    // The first bond line of the tree that is not closed; 0 when there is none.
    static TIdNo PrimeiroVinculoAberto(const TArvore &arvore);

    // Simulates the collection over the bonds taking part: all (EscopoTodos), one employer's
    // (EscopoEmpresa, with chave's type and inscription) or one bond (EscopoVinculo). A bond that
    // fails its participation checks, its calculation or the minimum balance leaves the
    // collection with its finding recorded (file type 3) and adds nothing to the totals.
    TResultadoSimulacao Simular(TArvore &arvore, int escopo, const TChaveVinculo &chave = {});

    // The checks of a closing: every bond taking part passes its participation checks, or leaves
    // the collection with its findings recorded (file type 3). True when all passed; otherwise
    // Mensagem is "FE0108" (none taking part), "FE0062" (no open collection) or "FE0368", shown.
    bool ValidarFechamento(TArvore &arvore);

    // Reopens the closed and processed bonds of a tree line (the root: all of them): their
    // computed amounts cleared, their balance complements recomputed and totalled again, their
    // register changes deleted, all in one transaction. False, with "FE0144" shown and the tree
    // read again, when the database failed; nothing is then changed.
    bool RetirarFechamento(TArvore &arvore, TIdNo no);

private:
    struct TExecucao;
    // The run shared by the simulation and the closing's checks; calcular false only checks.
    TResultadoSimulacao Percorrer(TArvore &arvore, int escopo, const TChaveVinculo &chave, const QString &origem,
                                  bool calcular);
    bool Recusar(const QString &codigo);
    void SimularVinculo(TExecucao &execucao, TVinculo &vinculo);
    void Retirar(TExecucao &execucao, TVinculo &vinculo);
    void RegistrarFalha(TExecucao &execucao, TVinculo &vinculo, int codigo);

    TFabricaCalculo m_fabrica;
    TDateTime m_dataAnterior = DataVazia;
};
