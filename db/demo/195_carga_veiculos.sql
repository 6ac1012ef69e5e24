-- The demo trucks' tare and load capacity (kg), so that the load check of the station
-- has a vehicle to weigh the manifest against.
UPDATE quira_fro.equipamento SET tara_kg = 8200, capacidade_carga = 14000 WHERE codigo_equipamento = 1;
UPDATE quira_fro.equipamento SET tara_kg = 14500, capacidade_carga = 27000 WHERE codigo_equipamento = 2;
UPDATE quira_fro.equipamento SET tara_kg = 8100, capacidade_carga = 14000 WHERE codigo_equipamento = 3;
