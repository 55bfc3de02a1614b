#pragma once

#include "unChaveVinculo.h"
#include "unNegocio.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

class TAcompanhamento;
class TResponsavel;
class TVinculo;

// The pictures of the tree lines, by role. A line's selected picture is always its picture.
namespace IconeArvore
{
inline constexpr int Raiz = 0;
inline constexpr int Empresa = 1;            // employer with nothing in the collection
inline constexpr int Vinculo = 3;            // bond out of the collection
inline constexpr int EmpresaMarcada = 9;     // employer with a bond taking part
inline constexpr int VinculoMarcado = 11;    // bond taking part
inline constexpr int AlteracaoNome = 16;     // the bank's other name for the worker, to confirm
inline constexpr int VinculoFechado = 23;    // bond in a generated guide file
inline constexpr int EmpresaFechada = 24;    // every bond of the employer closed or processed
inline constexpr int VinculoProcessado = 25; // bond returned processed by the bank
} // namespace IconeArvore

// Movement states of a bond (IC_ESTADO_MOVIMENTO); an employer line takes 0, 1 or 2.
namespace EstadoMovimento
{
inline constexpr int Fora = 0;
inline constexpr int Participando = 1;
inline constexpr int Fechado = 2;
inline constexpr int Processado = 3;
// A state as SQL text: always the number, never Null, since a bond out of the collection must
// still be found by the readers that look for state 0.
inline QString Sql(int estado)
{
    return QString::number(estado);
}
// The state column of a bond table alias ("VINC."), with a Null of older databases read as 0.
inline QString Coluna(const QString &alias = QString())
{
    return QStringLiteral("COALESCE(%1IC_ESTADO_MOVIMENTO, 0)").arg(alias);
}
} // namespace EstadoMovimento

// Where a participation check was asked from.
inline const char *const OrigemParticipar = "PARTICIPAR";
inline const char *const OrigemParticiparEmpresa = "PARTICIPAR_EMPRESA";
inline const char *const OrigemParticiparResponsavel = "PARTICIPAR_RESP";

// The identity of a tree line, shared by the records and the view that shows them; 0 is none.
using TIdNo = int;

// One line of the register tree.
struct TRecArvore {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0; // 0 for the root and the employer lines
    int Categoria = 0;
    TDateTime DataAdmissao = DataVazia;
    int Estado = 0; // the bond's movement state, the employer's derived state, or 0
    TIdNo No = 0;
    int SituacaoConta = -1; // of the bond's (or the employer's) account row; -1 without one
    // "R" root that is only the responsible party, "A" responsible party that is also an employer
    // (root or employer line), "E" employer, "F" a worker's bond, "C" the bank's other name of a
    // bond's worker, to confirm.
    QString Tipo;
    bool Inconsistente = false; // the bond failed its validation
    int Nivel = 0;              // 0 root, 1 employer, 2 bond, 3 name change
    QString Texto;
    int Icone = IconeArvore::Raiz;

    TChaveVinculo Chave() const { return {TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao}; }
    bool EhEmpresa() const { return Nivel == 1; }
    bool EhVinculo() const { return Tipo == QLatin1String("F"); }
    bool EhAlteracaoNome() const { return Tipo == QLatin1String("C"); }
    // A closed or processed bond, or an employer whose bonds all are: out of marking's reach.
    bool Fechada() const { return Icone >= IconeArvore::VinculoFechado && Icone <= IconeArvore::VinculoProcessado; }
};

// What the register tree needs of the widget that shows it. Every line is named by its TIdNo.
class TVisaoArvore
{
public:
    virtual ~TVisaoArvore() = default;
    // Around a fill: the view may hold its repaint until the end, and sort once.
    virtual void IniciarCarga() {}
    virtual void TerminarCarga() {}
    virtual void Limpar() = 0;
    // Adds a line under pai (0: a top line).
    virtual void Adicionar(TIdNo no, TIdNo pai, const QString &texto, int icone) = 0;
    virtual void DefinirIcone(TIdNo no, int icone) = 0;
    virtual void DefinirTexto(TIdNo no, const QString &texto) = 0;
    // Removes the line and the lines under it.
    virtual void Remover(TIdNo no) = 0;
    virtual void Expandir(TIdNo no) = 0;
    virtual void Ordenar() {}
};

// The register as one tree: the responsible party at the root, its employers, their bonds, and
// under a bond the bank's other name of its worker while unconfirmed. It keeps one record per
// line in tree order, mirrored in the view it is bound to, and makes every change of a bond's
// participation in the open collection in the database.
class TArvore : public TNegocio
{
public:
    TArvore();
    ~TArvore() override;

    void LiberarObjetos() override {}

    // The view that mirrors the records (not owned); null keeps the records alone.
    void DefinirVisao(TVisaoArvore *visao) { m_visao = visao; }

    // ---- filling and navigation
    // Rebuilds the records and the view from one query. passo, when given, is called once per
    // row read (a progress window is running). Without a responsible party it raises ENegocio
    // "Não existe responsável cadastrado."; a database failure raises too.
    bool Preencher(const std::function<void()> &passo = {});
    bool LocalizarNo(TIdNo no);
    bool LocalizarEmpresa(int tipo, qint64 inscricao);
    bool LocalizarVinculo(int tipo, qint64 inscricao);
    bool LocalizarChave(int tipo, int categoria, const QString &tipoNo, TDateTime admissao, qint64 pis,
                        qint64 inscricao);
    void Primeiro();
    void Proximo();
    bool Fim() const { return m_atual >= m_registros.size(); }
    int Quantidade() const { return m_registros.size(); }
    const TRecArvore &Atual() const;
    int IndiceAtual() const { return m_atual; }
    const QVector<TRecArvore> &Registros() const { return m_registros; }
    // The line that shows the same party as linha, whose identity a new fill changed; the
    // root's when that party's line is gone.
    TIdNo NoEquivalente(const TRecArvore &linha) const;
    // The employer line a line belongs to (the line itself for an employer); -1 for the root.
    int IndiceEmpresa(int indice) const;

    int ContarParticipantes() const;
    // Bond lines whose state is in estados, over the tree or under the current line's employer.
    int ContarEstados(const QList<int> &estados, bool somenteEmpresaAtual) const;
    int QuantidadeVinculosEmpresa() const;

    QString NomeEmpresa() const;
    QString NomeTrabalhador() const;

    // ---- keeping the lines in step with the register
    void IncluirEmpresa(int tipo, qint64 inscricao, const QString &nome, const QString &tipoNo = QStringLiteral("E"));
    void IncluirVinculo(const TChaveVinculo &chave, const QString &nomeTrabalhador, int estado = 0,
                        bool inconsistente = false);
    void AlterarEmpresa(int tipo, qint64 inscricao, const QString &nome);
    void AlterarTrabalhador(qint64 pis, const QString &nome);
    void RemoverEmpresa(int tipo, qint64 inscricao);
    void RemoverVinculo(const TChaveVinculo &chave);
    // Removes the name-change lines under a bond.
    void RemoverAlteracoesNome(const TChaveVinculo &chave);
    // Resolves the name change of a name-change line: with nomeDoBanco the register takes the
    // bank's name (refused with the name check's code in codigoRecusa when it is not a valid
    // name), otherwise the register keeps its name and the bank's account is confirmed. The
    // bond's name-change lines go. False, with nothing changed, when it could not be resolved.
    bool ResolverAlteracaoNome(TIdNo no, bool nomeDoBanco, QString &codigoRecusa);
    // The responsible party's row changed state ("R", "A" or "E").
    void AtualizarResponsavel(int tipo, qint64 inscricao, const QString &estado);
    void Ordenar();

    // ---- participation in the open collection
    // The warning to put before marking the line (nivel 0 whole tree, 1 employer, 2 bond); empty
    // when there is none.
    QString AvisoParticipacao(TIdNo no, int nivel);
    // Each false when a bond failed its checks (shown or recorded as the operation's kind asks).
    bool MarcarVinculo(TIdNo no, bool confirmado);
    bool MarcarEmpresa(TIdNo no, bool confirmado);
    bool MarcarTodos(bool confirmado);
    // Marks the bonds of an employer line, or of the whole tree for the root, as one job that may
    // run on the worker thread: every bond checked and marked, and the findings of the last marking
    // replaced, in one transaction; the view is left alone until MostrarEstados. todos is false
    // when a bond failed its checks. False when the job was cancelled: then the bonds, their lines
    // and the earlier findings are as they were. A database failure raises, with the same effect.
    bool MarcarMuitos(TIdNo no, bool confirmado, TAcompanhamento &acompanhamento, bool &todos);
    // Shows in the view the lines a marking changed (on the thread that owns the view).
    void MostrarEstados();
    void DesmarcarVinculo(TIdNo no);
    void DesmarcarEmpresa(TIdNo no, const QList<int> &estados);
    void Desmarcar(const QList<int> &estados);
    void FecharVinculo(TIdNo no);
    void RecalcularEmpresa(TIdNo no);
    // Stores a bond's movement state; a database error is raised to the caller.
    void AtualizarEstado(int tipo, int estado, TDateTime admissao, int categoria, qint64 pis, qint64 inscricao);
    // modo 1 shows the first failure as "FE" + code; modo 2 records every failure as an
    // inconsistency of the register validation and goes on.
    bool ValidarParticipacao(int modo, TVinculo *vinculo, const QString &origem, TResponsavel *responsavel);
    // Discards the open collection: a new one must be opened with its payment date.
    void ApagarAbertura();

    // The state of an employer from the states of its bonds; its picture; a bond's picture.
    static int EstadoEmpresa(const QList<int> &estadosVinculos);
    static int IconeEmpresa(int estado);
    static int IconeVinculo(int estado);

private:
    int Indice(TIdNo no) const;
    int IndiceChave(const TChaveVinculo &chave, const QString &tipoNo) const;
    TIdNo NovoNo() { return ++m_ultimoNo; }
    void Adicionar(TRecArvore registro, TIdNo pai, int posicao = -1);
    void DefinirEstado(int indice, int estado);
    void RecalcularEmpresaIndice(int indiceEmpresa);
    void RemoverIndices(int inicio, int fim);
    QList<int> EstadosVinculos(int indiceEmpresa) const;
    // The bond lines of an employer: [inicio, fim) of the records.
    std::pair<int, int> FaixaEmpresa(int indiceEmpresa) const;

    // Marking.
    bool MarcarIndice(int indice, int modo, const QString &origem, TResponsavel *responsavel);
    bool MarcarLinha(int indice, TVinculo &vinculo, int modo, const QString &origem, TResponsavel *responsavel);
    bool MarcarAqui(TIdNo no, bool confirmado);
    // The bond lines a marking of the line (an employer, or the root) goes through, by key.
    QHash<TChaveVinculo, int> LinhasAMarcar(int linha, bool confirmado) const;
    // Checks and marks the listed bonds of those lines; false when cancelled.
    bool PercorrerMarcacao(const TChaveVinculo *empresa, const QHash<TChaveVinculo, int> &linhas,
                           TAcompanhamento &acompanhamento, bool &todos);
    // Stores a bond line's state, or keeps it for the statement of the marking under way.
    void GravarEstado(const TRecArvore &r, int estado);
    QString AvisoVinculo(int indice);
    // Whether another bond of the line's worker under the same employer takes part.
    bool OutroVinculoParticipando(int indice) const;
    // One participation finding: shown (modo 1) or recorded (modo 2).
    void Reportar(int modo, const QString &codigo, TVinculo &vinculo, TResponsavel *responsavel);
    // The participation checks after the first two, in order; each failing code is handed on.
    void ValidarCondicoes(TVinculo &vinculo, const QString &origem, const std::function<bool(const QString &)> &falha);

    QVector<TRecArvore> m_registros;
    // The PIS of the lines of names to confirm, built when first asked and dropped whenever lines
    // are added or removed: checking many bonds asks it of every one.
    bool TemAlteracaoNome(qint64 pis) const;
    mutable QSet<qint64> m_pisAlteracaoNome;
    mutable bool m_pisAlteracaoNomeLido = false;
    int m_atual = 0;
    TIdNo m_ultimoNo = 0;
    TVisaoArvore *m_visao = nullptr;
    // While a marking runs the view is not told: the lines it changed wait for MostrarEstados.
    bool m_adiarVisao = false;
    QVector<int> m_pendentesVisao;
    QVector<QVector<QVariant>> *m_estadosAGravar = nullptr; // the states a marking will write
};

// The process-wide register tree (not owned): the main window's, or the command line's. Null
// when there is none.
TArvore *ArvoreAtiva();
void DefinirArvoreAtiva(TArvore *arvore);
