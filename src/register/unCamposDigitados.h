#pragma once

#include "unConferenciaCadastro.h"

#include <QHash>
#include <QString>

class TEmpresa;
class TResponsavel;
class TTrabalhador;

// What was typed into an editor, or given to torvcli, by field: the editor control's name and its
// text (a list gives the text of its chosen item). Both fill their records through these
// functions, so that a record typed in either place is read the same way.
using TCamposDigitados = QHash<QString, QString>;

namespace CamposDigitados
{

void CopiarResponsavel(TResponsavel &responsavel, const TCamposDigitados &campos);
void CopiarEmpresa(TEmpresa &empresa, const TCamposDigitados &campos);
// The worker, its bond (whose employer the caller has set) and the rescission data; how the dates
// were typed comes back for the checks. emAlteracao: the option date cannot change.
TDigitacaoTrabalhador CopiarTrabalhador(TTrabalhador &trabalhador, const TCamposDigitados &campos, bool emAlteracao);

// The fields of a stored worker and bond as the editor shows them, so that an alteration that
// gives only some fields keeps the others as stored. The key and the option date are left out:
// they cannot change.
TCamposDigitados CamposGravados(TTrabalhador &trabalhador);

// The leading number of a list item such as "06 - Empregado doméstico" (-1 when none).
int CodigoItem(const QString &item);

} // namespace CamposDigitados
