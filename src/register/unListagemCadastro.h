#pragma once

#include "unChaveVinculo.h"

#include <QList>
#include <QString>

// The register as its printed reports list it: each listing is one statement, ordered by
// employer name so that the rows of one employer come together. A database failure raises
// EBancoDados.

// An employer (state "E" or "A") with its address and the number of its bonds.
struct TEmpresaListada {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    QString Logradouro;
    QString Bairro;
    QString Localidade;
    QString UF;
    qint64 CEP = 0;
    int DDD = 0;
    qint64 Telefone = 0;
    QString Contato;
    int Vinculos = 0;
};

// The identification of an employer, as a selection names it.
struct TEmpresaSelecionada {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
};

// A bond with its worker's name and what the rescission data hold of it.
struct TVinculoListado {
    TChaveVinculo Chave;
    QString RazaoSocial;
    QString Nome;
    QString CodigoMovimentacao;
    TDateTime DataMovimentacao = DataVazia;
    int EstadoMovimento = 0;
    double SaldoRescisorio = 0.0;
};

// A register change: the name the bank's account carries against the register's.
struct TAlteracaoListada {
    TChaveVinculo Chave;
    QString RazaoSocial;
    QString NomeCadastro;
    QString NomeNolva; // DE_CONTEUDO_ANTERIOR
    int TipoAlteracao = 0;
    bool Confirmada = false;
    qint64 EmpregadoNolva = 0;
};

// A loaded account the bank answered with an occurrence: an account without balance or not found,
// a PIS situation other than 1, or an employer account that is not regular.
struct TOcorrenciaSaldo {
    TChaveVinculo Chave;
    QString RazaoSocial;
    QString Nome;
    qint64 EmpregadoNolva = 0;
    int SituacaoConta = 0;
    int SituacaoPIS = 0;
    int SituacaoEmpresa = 0;
    QString DescricaoSituacaoEmpresa;
    TDateTime DataArquivo = DataVazia;
    double Saldo = 0.0;
};

namespace ListagemCadastro
{

QList<TEmpresaListada> Empresas();
// The bonds of the given employers; of every employer when none is given.
QList<TVinculoListado> Vinculos(const QList<TEmpresaSelecionada> &empresas = {});
QList<TAlteracaoListada> Alteracoes();
QList<TOcorrenciaSaldo> OcorrenciasSaldo();

// The occurrence of an account in words, as the report prints it.
QString TextoOcorrencia(const TOcorrenciaSaldo &ocorrencia);

} // namespace ListagemCadastro
