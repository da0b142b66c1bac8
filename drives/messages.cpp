// The one table of the interpreter's failure messages, so that every command words them alike.

#include "cp850/cp850.h"
#include "drives/result.h"

namespace drives {

std::string MessageFor(const Error& error) {
    std::string_view text;
    switch (error.code) {
        case ErrorCode::InvalidDrive:
            text = "Especificación de unidad no válida"_cp850;
            break;
        case ErrorCode::PathNotFound:
            text = "No se encontró la ruta"_cp850;
            break;
        case ErrorCode::FileNotFound:
            text = "No se encontró el archivo"_cp850;
            break;
        case ErrorCode::AccessDenied:
            text = "Acceso denegado"_cp850;
            break;
        case ErrorCode::InvalidName:
            text = "Nombre de archivo no válido"_cp850;
            break;
        case ErrorCode::OutsideDrive:
            text = "Acceso denegado: el vínculo lleva fuera de la unidad"_cp850;
            break;
        case ErrorCode::DiskFull:
            text = "Disco lleno"_cp850;
            break;
        case ErrorCode::DriveNotReady:
            text = "La unidad no está lista: no hay disco"_cp850;
            break;
        case ErrorCode::AlreadyExists:
            text = "Ya existe un archivo o directorio con ese nombre"_cp850;
            break;
        case ErrorCode::NotEmpty:
            text = "El directorio no está vacío"_cp850;
            break;
        case ErrorCode::HostError:
            text = "Error del sistema"_cp850;
            break;
        case ErrorCode::MissingParameter:
            text = "Falta un parámetro obligatorio"_cp850;
            break;
        case ErrorCode::MissingDrive:
            text = "Falta un parámetro obligatorio: la unidad"_cp850;
            break;
        case ErrorCode::TooManyParameters:
            text = "Demasiados parámetros"_cp850;
            break;
        case ErrorCode::InvalidParameter:
            text = "Parámetro no válido"_cp850;
            break;
        case ErrorCode::InvalidSwitch:
            text = "Modificador no válido"_cp850;
            break;
        case ErrorCode::SyntaxError:
            text = "Error de sintaxis"_cp850;
            break;
        case ErrorCode::Reported:
            break;
    }
    std::string message(text);
    if (!error.detail.empty()) message += " - " + error.detail;
    return message;
}

}  // namespace drives
