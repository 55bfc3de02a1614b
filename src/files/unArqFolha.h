#pragma once

#include "unAliquotas.h"
#include "unArquivo.h"
#include "unChaveVinculo.h"
#include "unTarefa.h"
#include "unTrabalhador.h"
#include "unVinculo.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>
#include <memory>

class TAcompanhamento;
class TComplementoSaldo;
class TEmpresa;
class TResponsavel;

// What one line of the payroll file says about where it stands: its record type, the party it
// belongs to (the responsible party on "00", the employer elsewhere, with the employer's name on
// the worker lines) and, on the worker lines, the bond and the worker of its "40".
struct TRegRegistro {
    QString Registro;
    QString TipoInscricao;
    QString Inscricao;
    QString RazaoSocial;
    QString PIS;
    QString Categoria;
    QString Admissao; // "ddmmyyyy"
    QString NomeEmpregado;
    QString DataNascimento;
    QString CodigoMovimentacao;
};
using TArrRegRegistro = QVector<TRegRegistro>;

// What an import stored.
struct TTotaisFolha {
    int EmpresasIncluidas = 0;
    int EmpresasAlteradas = 0;
    int VinculosIncluidos = 0;
    int VinculosAlterados = 0;
    int Competencias = 0; // complement months stored
};

// The payroll file (TORV.RE): 360-character lines of a responsible party "00", per employer a
// "10" with its bonds "40", each followed by its balance complements "43" to "45", and a trailer
// "90". Three checking passes record every finding under file type 1 with its line; only a file
// free of findings is merged into the register, all of it in one transaction or nothing.
class TArqFolha : public TArquivo
{
public:
    static constexpr int TamanhoRegistro = 360;
    static constexpr int TipoArquivoFolha = 1;

    TArqFolha();
    ~TArqFolha() override;

    void Inicializar() override;
    void LiberarObjetos() override;
    // Counts every finding: a pass succeeds only when it recorded none.
    void RegistrarInconsistencia(const TCamposInconsistencia &campos, int codigo, int linha) override;

    // Checks NomeArquivo and stores it; true when the file was stored. Otherwise Mensagem holds
    // the code to report: "0209" (findings recorded), "0396" (an unknown message code), "0144"
    // (the database), or nothing when the user cancelled.
    bool Importar() override;
    bool Importar(TAcompanhamento &acompanhamento);

    bool ValidarEstrutura();
    bool ValidarChaves();
    bool ValidarRegistros();
    bool GravarRegistros();

    const TArrRegRegistro &Resumos() const { return m_resumos; }
    const TTotaisFolha &Totais() const { return m_totais; }
    int Achados() const { return m_achados; }
    bool Cancelado() const { return m_cancelado; }

private:
    bool Executar();
    bool Passo(); // polls the cancel before each line; false when cancelled
    void PrepararLinhas();
    void Resumir(int indice);

    // The logging shortcuts: each builds the finding from the line summaries.
    void Registrar(int indice, int codigo, const QString &conteudo = QString());
    void RegistrarEstrutura(int codigo, int linha);

    // The field checks of each record type.
    void ValidarResponsavel(int indice);
    void ValidarEmpresa(int indice);
    void ValidarVinculo(int indice);
    void ValidarComplemento(int indice);
    // Fills the complement record with the bond of the current "40" and the line's complement
    // number; that number.
    int PrepararComplemento(const QString &linha);
    void ValidarTrailer(int indice);
    void Reservado(int indice, int inicio, int fim, bool zeros, int codigo);
    void Asterisco(int indice);

    // Fills the record objects from a line, as the store pass takes them.
    void LerResponsavel(const QString &linha);
    void LerEmpresa(const QString &linha);
    void LerVinculo(const QString &linha);

    // What the checks need of the stored register, read once: admissions, complements, rates.
    void LerCadastroConhecido();
    // The register as it was before the store pass: employers, workers and bonds.
    void LerCadastro();
    bool GravarLinha(int indice);
    bool GravarEmpresa(int indice);
    bool GravarVinculo(int indice);
    bool GravarComplementos(int indice);
    // Sends the rewrites gathered; a failure is raised, reported at their employer's line.
    void EnviarAlteracoes();
    // Deletes the register changes, complements and accounts of the employer's bonds in the file
    // that the register holds already.
    void ExcluirDependentes(int indiceEmpresa);

    TAcompanhamento *m_acompanhamento = nullptr;
    struct TPosicao {
        int linha = -1; // index in Linhas
        int coluna = 0;
    } m_controle; // the first control character of the file
    TArrRegRegistro m_resumos;
    QList<TAdmissaoArquivo> m_admissoes;
    TTotaisFolha m_totais;
    bool m_cancelado = false;
    int m_achados = 0;

    std::unique_ptr<TResponsavel> m_responsavel;
    std::unique_ptr<TEmpresa> m_empresa;
    std::unique_ptr<TTrabalhador> m_trabalhador;
    std::unique_ptr<TComplementoSaldo> m_complemento;
    // Competences seen in the complements of the current bond, by complement number.
    QHash<int, QSet<int>> m_competencias;
    QString m_fpasEmpresa; // of the current "10"

    TCadastroConhecido m_conhecido;
    TAliquotas m_aliquotas;
    QSet<QPair<int, qint64>> m_empresasCadastradas;
    QHash<TChaveVinculo, int> m_vinculosCadastrados; // each stored bond's movement state
    QSet<qint64> m_trabalhadoresCadastrados;
    QString m_competenciaGravando; // "mm/yyyy" of the complement being stored
    QVector<QVector<QVariant>> m_saldosAtualizar; // keys of replaced bonds whose balance is refreshed
    // The rewrites of the current employer's bonds already stored, sent together.
    TTrabalhador::TAlteracoes m_alteracoes;
    QSet<qint64> m_pisAlterados; // their workers
    int m_linhaEmpresa = -1;     // the current "10"
    int m_linhaAlteracoes = -1;  // the "10" of the rewrites gathered
    int m_linhaFalha = -1;       // where a failure of a batch is reported
};

// The payroll import as a job of the worker thread.
class TImportacaoFolha : public TTarefa
{
public:
    QString Arquivo;

    // What the import left.
    TTotaisFolha Totais;
    int Achados = 0;
    TArrRegRegistro Resumos;

    bool Executar(TAcompanhamento &acompanhamento) override;
};
