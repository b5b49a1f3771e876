-- The demo plant: a maker of car body parts with a press, welding, painting, assembly and
-- inspection line. Loaded into an empty embedded database by DemoPlant::create, which
-- replaces the placeholders first:
--   {TODAY} {YESTERDAY} {TOMORROW} {DAY_BEFORE}        dates yyyy-mm-dd (DAY_BEFORE = two days ago)
--   {TODAY8} {YESTERDAY8} {TOMORROW8} {DAY_BEFORE8}    the same dates as yyyymmdd
--   {IP}                                               address of the demo terminal (machine P-01)
-- Plain INSERT ... VALUES only, one statement per table block, each ending with a semicolon.
-- No text value holds a semicolon.

-- Masters ------------------------------------------------------------------------------------

INSERT INTO B_PROCESS (process_code, process_name) VALUES
    ('1000', '프레스'),
    ('2000', '용접'),
    ('3000', '도장'),
    ('4000', '조립'),
    ('5000', '검사');

INSERT INTO B_EQUIPMENT (equipment_code, equipment_name, ipaddress) VALUES
    ('P-01', '프레스 1호기 (800톤)', '{IP}'),
    ('P-02', '프레스 2호기 (500톤)', '192.168.10.102'),
    ('W-01', '용접 로봇 1호기', '192.168.10.111'),
    ('W-02', '용접 로봇 2호기', '192.168.10.112'),
    ('C-01', '분체 도장 라인', '192.168.10.121'),
    ('A-01', '조립 라인 1', '192.168.10.131'),
    ('I-01', '최종 검사대', '192.168.10.141');

INSERT INTO B_CAR (car_code, car_name) VALUES
    ('GA', '가온'),
    ('NR', '누리'),
    ('DS', '다솜'),
    ('CM', '공용');

INSERT INTO B_PRODUCT_TYPE (product_type_code, product_type_name) VALUES
    ('01', '완제품'),
    ('02', '반제품'),
    ('03', '원자재'),
    ('04', '부자재');

INSERT INTO B_PRODUCT_MASTER (product_code, pumbun, culha_pumbun, product_name, standard, unit_code, type, product_type_code, car_code, EONO, palette_ea, use_yn) VALUES
    ('FG-1001', '86630-GA100', 'GA86630100K', '리어 범퍼 빔 ASSY', '1200x150', 'EA', '완제품', '01', 'GA', 'C', 20, '1'),
    ('FG-1002', '64100-NR200', 'NR64100', '프론트 사이드 멤버 ASSY (좌)', '980x210', 'EA', '완제품', '01', 'NR', 'B', 10, '1'),
    ('FG-1003', '65510-DS300', 'DS65510300', '센터 플로어 패널 ASSY', '1450x1100', 'EA', '완제품', '01', 'DS', 'A', 5, '1'),
    ('SF-2001', '86631-GA110', '', '리어 범퍼 빔 (프레스)', '1200x150', 'EA', '반제품', '02', 'GA', 'C', 40, '1'),
    ('SF-2002', '86632-GA120', '', '범퍼 빔 브라켓', '120x80', 'EA', '반제품', '02', 'GA', 'B', 200, '1'),
    ('SF-2003', '64101-NR210', '', '사이드 멤버 (프레스)', '980x210', 'EA', '반제품', '02', 'NR', 'B', 30, '1'),
    ('RM-3001', 'SPFC590-1.6', '', '냉연강판 SPFC590 1.6t', '1.6x1250xC', 'KG', '원자재', '03', 'CM', '', 0, '1'),
    ('RM-3002', 'SPCC-2.0', '', '냉연강판 SPCC 2.0t', '2.0x1000xC', 'KG', '원자재', '03', 'CM', '', 0, '1'),
    ('RM-3003', 'WB-M8x20', '', '용접 볼트 M8x20', 'M8x20', 'EA', '부자재', '04', 'CM', '', 0, '1'),
    ('RM-3004', 'PC-BK-01', '', '분체 도료 (흑색)', '20kg/BOX', 'KG', '부자재', '04', 'CM', '', 0, '1'),
    ('RM-3005', 'SABC1470-1.2', '', '초고장력 강판 SABC1470 1.2t', '1.2x1100xC', 'KG', '원자재', '03', 'CM', '', 0, '1'),
    ('RM-3099', 'SPCC-1.0', '', '냉연강판 SPCC 1.0t (단종)', '1.0x1000xC', 'KG', '원자재', '03', 'CM', '', 0, '0');

-- Bill of materials, two levels under each finished product.
INSERT INTO B_BOM (bom_code, high_bom_code, product_code, usage) VALUES
    ('BOM-0001', '', 'FG-1001', 1),
    ('BOM-0002', 'BOM-0001', 'SF-2001', 1),
    ('BOM-0003', 'BOM-0001', 'SF-2002', 2),
    ('BOM-0004', 'BOM-0001', 'RM-3003', 4),
    ('BOM-0005', 'BOM-0001', 'RM-3004', 0.35),
    ('BOM-0006', 'BOM-0002', 'RM-3001', 3.2),
    ('BOM-0007', 'BOM-0003', 'RM-3002', 0.18),
    ('BOM-0010', '', 'FG-1002', 1),
    ('BOM-0011', 'BOM-0010', 'SF-2003', 1),
    ('BOM-0012', 'BOM-0010', 'RM-3003', 6),
    ('BOM-0013', 'BOM-0011', 'RM-3005', 4.1),
    ('BOM-0020', '', 'FG-1003', 1),
    ('BOM-0021', 'BOM-0020', 'RM-3002', 6.5),
    ('BOM-0022', 'BOM-0020', 'RM-3003', 8);

-- Products each process and machine may produce (work-order registration).
INSERT INTO B_EQUIPMENT_TIME (process_code, equipment_code, product_code) VALUES
    ('1000', 'P-01', 'SF-2001'),
    ('1000', 'P-01', 'SF-2003'),
    ('1000', 'P-01', 'FG-1003'),
    ('1000', 'P-02', 'SF-2001'),
    ('1000', 'P-02', 'SF-2002'),
    ('1000', 'P-02', 'SF-2003'),
    ('1000', 'P-02', 'FG-1003'),
    ('2000', 'W-01', 'FG-1001'),
    ('2000', 'W-01', 'FG-1002'),
    ('2000', 'W-01', 'FG-1003'),
    ('2000', 'W-02', 'FG-1001'),
    ('2000', 'W-02', 'FG-1002'),
    ('3000', 'C-01', 'FG-1001'),
    ('3000', 'C-01', 'FG-1003'),
    ('4000', 'A-01', 'FG-1001'),
    ('5000', 'I-01', 'FG-1001'),
    ('5000', 'I-01', 'FG-1002'),
    ('5000', 'I-01', 'FG-1003');

INSERT INTO B_PROCESSBAD (processbad_code, processbad_name) VALUES
    ('B01', '찍힘'),
    ('B02', '버 발생'),
    ('B03', '크랙'),
    ('B04', '치수 불량'),
    ('B05', '미용착'),
    ('B06', '스패터'),
    ('B07', '도장 흐름'),
    ('B08', '도막 두께 불량'),
    ('B09', '이종 부품 혼입'),
    ('B10', '외관 긁힘');

INSERT INTO B_PROCESSBAD1 (process_code, processbad_code) VALUES
    ('1000', 'B01'), ('1000', 'B02'), ('1000', 'B03'), ('1000', 'B04'),
    ('2000', 'B04'), ('2000', 'B05'), ('2000', 'B06'),
    ('3000', 'B07'), ('3000', 'B08'), ('3000', 'B10'),
    ('4000', 'B04'), ('4000', 'B09'), ('4000', 'B10'),
    ('5000', 'B04'), ('5000', 'B09'), ('5000', 'B10');

INSERT INTO B_BIGADONG (bigadong_code, bigadong_name) VALUES
    ('D01', '금형 교체'),
    ('D02', '설비 고장'),
    ('D03', '자재 대기'),
    ('D04', '품질 문제'),
    ('D05', '계획 정지'),
    ('D06', '식사 및 휴식'),
    ('D07', '기타');

INSERT INTO B_EMPLOYEE (employee_no, employee_name) VALUES
    ('E1001', '김민준'),
    ('E1002', '이서연'),
    ('E1003', '박지훈'),
    ('E1004', '최수아'),
    ('E1005', '정우진'),
    ('E1006', '강하은'),
    ('E1007', '조현우'),
    ('E1008', '윤지민');

-- Inspection items and standards ----------------------------------------------------------------

INSERT INTO B_TESTLIST_TYPE (testlist_type_code, testlist_type_name) VALUES
    ('T01', '외관'),
    ('T02', '치수'),
    ('T03', '용접'),
    ('T04', '도장');

INSERT INTO B_TESTLIST (testlist_code, testlist_name, testlist_type_code) VALUES
    ('TL001', '외관 상태', 'T01'),
    ('TL002', '전장', 'T02'),
    ('TL003', '폭', 'T02'),
    ('TL004', '홀 직경', 'T02'),
    ('TL005', '판 두께', 'T02'),
    ('TL006', '용접 강도', 'T03'),
    ('TL007', '도막 두께', 'T04'),
    ('TL008', '부착성', 'T04'),
    ('TL009', '버 높이', 'T02');

-- QS-2001-A is the superseded standard of the pressed beam (not released).
INSERT INTO Q_CHOJUNGJONGTEST_STD (process_test_num, product_code, reg_yn, reg_date, bigo, last_date, last_time, user_id) VALUES
    ('QS-2001-A', 'SF-2001', '0', '{DAY_BEFORE}', '구 기준서', '{DAY_BEFORE}', '090000', 'office'),
    ('QS-2001-B', 'SF-2001', '1', '{DAY_BEFORE}', '', '{DAY_BEFORE}', '091000', 'office'),
    ('QS-2003-A', 'SF-2003', '1', '{DAY_BEFORE}', '', '{DAY_BEFORE}', '092000', 'office'),
    ('QS-1001-A', 'FG-1001', '1', '{DAY_BEFORE}', '', '{DAY_BEFORE}', '093000', 'office');

INSERT INTO Q_CHOJUNGJONGTEST_STD_SUB (process_test_num, process_test_num_sub, testlist_code, spec_std, spec_max, spec_min, spec_unit, process_test_gu, process_siryo_su, sortby) VALUES
    ('QS-2001-A', 'QS-2001-A-01', 'TL001', '찍힘, 버 없을 것', '', '', '', '육안', 5, 1),
    ('QS-2001-B', 'QS-2001-B-01', 'TL001', '찍힘, 버, 크랙 없을 것', '', '', '', '육안', 5, 1),
    ('QS-2001-B', 'QS-2001-B-02', 'TL002', '1200 ± 1.0', '1201', '1199', 'mm', '줄자', 3, 2),
    ('QS-2001-B', 'QS-2001-B-03', 'TL003', '150 ± 0.5', '150.5', '149.5', 'mm', '버니어캘리퍼스', 3, 3),
    ('QS-2001-B', 'QS-2001-B-04', 'TL004', 'Ø10.2 (+0.1 / -0)', '10.3', '10.2', 'mm', '핀게이지', 3, 4),
    ('QS-2001-B', 'QS-2001-B-05', 'TL005', '1.6 ± 0.08', '1.68', '1.52', 'mm', '마이크로미터', 3, 5),
    ('QS-2003-A', 'QS-2003-A-01', 'TL001', '찍힘, 버, 크랙 없을 것', '', '', '', '육안', 5, 1),
    ('QS-2003-A', 'QS-2003-A-02', 'TL005', '1.2 ± 0.06', '1.26', '1.14', 'mm', '마이크로미터', 3, 2),
    ('QS-2003-A', 'QS-2003-A-03', 'TL009', '0.1 이하', '0.1', '', 'mm', '하이트게이지', 3, 3),
    ('QS-1001-A', 'QS-1001-A-01', 'TL001', '긁힘, 도장 흐름 없을 것', '', '', '', '육안', 5, 1),
    ('QS-1001-A', 'QS-1001-A-02', 'TL006', '8 kN 이상', '', '8', 'kN', '인장시험기', 1, 2),
    ('QS-1001-A', 'QS-1001-A-03', 'TL007', '60 ~ 100 ㎛', '100', '60', '㎛', '도막측정기', 3, 3),
    ('QS-1001-A', 'QS-1001-A-04', 'TL008', '박리 없을 것', '', '', '', '크로스컷', 1, 4),
    ('QS-1001-A', 'QS-1001-A-05', 'TL002', '1200 ± 1.0', '1201', '1199', 'mm', '줄자', 3, 5);

-- Material receipts and lot stock ----------------------------------------------------------------

INSERT INTO M_MATERIAL_IPHA (ipha_date, product_code, lot_no, ipha_su, bigo) VALUES
    ('{DAY_BEFORE}', 'RM-3001', '{DAY_BEFORE8}-M3001-01', 5000, ''),
    ('{YESTERDAY}', 'RM-3001', '{YESTERDAY8}-M3001-02', 3000, ''),
    ('{TOMORROW}', 'RM-3001', '{TOMORROW8}-M3001-03', 2000, '입고 예정'),
    ('{DAY_BEFORE}', 'RM-3002', '{DAY_BEFORE8}-M3002-01', 1000, ''),
    ('{YESTERDAY}', 'RM-3002', '{YESTERDAY8}-M3002-02', 1500, ''),
    ('{DAY_BEFORE}', 'RM-3003', '{DAY_BEFORE8}-M3003-01', 10000, ''),
    ('{YESTERDAY}', 'RM-3004', '{YESTERDAY8}-M3004-01', 400, ''),
    ('{TODAY}', 'RM-3005', '{TODAY8}-M3005-01', 2500, ''),
    ('{DAY_BEFORE}', 'RM-3099', '{DAY_BEFORE8}-M3099-01', 100, '');

-- Lots of pressed parts carry the lot of the move ticket: date yyyymmdd / process code.
INSERT INTO S_PRODUCT_STORE (product_code, lot_no, ipgo_su, culgo_su, reg_date) VALUES
    ('RM-3001', '{DAY_BEFORE8}-M3001-01', 5000, 0, '{DAY_BEFORE}'),
    ('RM-3001', '{DAY_BEFORE8}-M3001-01', 0, 1200, '{YESTERDAY}'),
    ('RM-3001', '{DAY_BEFORE8}-M3001-01', 0, 954.5, '{TODAY}'),
    ('RM-3001', '{YESTERDAY8}-M3001-02', 3000, 0, '{YESTERDAY}'),
    ('RM-3001', '{TOMORROW8}-M3001-03', 2000, 0, '{TOMORROW}'),
    ('RM-3002', '{DAY_BEFORE8}-M3002-01', 1000, 0, '{DAY_BEFORE}'),
    ('RM-3002', '{DAY_BEFORE8}-M3002-01', 0, 1000, '{YESTERDAY}'),
    ('RM-3002', '{YESTERDAY8}-M3002-02', 1500, 0, '{YESTERDAY}'),
    ('RM-3003', '{DAY_BEFORE8}-M3003-01', 10000, 0, '{DAY_BEFORE}'),
    ('RM-3003', '{DAY_BEFORE8}-M3003-01', 0, 2400, '{TODAY}'),
    ('RM-3003', '0', 500, 0, '{YESTERDAY}'),
    ('RM-3004', '{YESTERDAY8}-M3004-01', 400, 0, '{YESTERDAY}'),
    ('RM-3005', '{TODAY8}-M3005-01', 2500, 0, '{TODAY}'),
    ('RM-3099', '{DAY_BEFORE8}-M3099-01', 100, 0, '{DAY_BEFORE}'),
    ('SF-2001', '{YESTERDAY8}/1000', 300, 0, '{YESTERDAY}'),
    ('SF-2001', '{TODAY8}/1000', 398, 0, '{TODAY}'),
    ('SF-2001', '{TODAY8}/1000', 0, 100, '{TODAY}'),
    ('SF-2002', '{DAY_BEFORE8}/1000', 400, 0, '{DAY_BEFORE}'),
    ('SF-2002', '{DAY_BEFORE8}/1000', 0, 150, '{YESTERDAY}'),
    ('SF-2003', '{YESTERDAY8}/1000', 150, 0, '{YESTERDAY}'),
    ('SF-2003', '{YESTERDAY8}/1000', 0, 60, '{YESTERDAY}');

-- Work orders --------------------------------------------------------------------------------
-- seq = prod_no + 001, step key seq_SUB = seq + step number. The PROD_NO of a step holds its step key.
--   {YESTERDAY8}001  FG-1002, started yesterday, welding still running on W-02
--   {TODAY8}001      FG-1001, press finished, welding running on W-01
--   {TODAY8}002      FG-1002, press running on P-01 (the machine of the demo terminal)
--   {TODAY8}003      FG-1003, issued, nothing started
--   {TODAY8}004      FG-1001, night-shift order, finished and received into stock
--   {DAY_BEFORE8}001 FG-1001, pressed and welded two days ago, received into stock

INSERT INTO B_JAKUPJISI_MASTER (seq, prod_no, sunbun, process_code, jisi_date, jisi_time, equipment_code, cproduct_code, product_code, pumbun, palette_code, Plan_Qty, order_qty, Qty, end_yn, end_date, employee_Su, employee, employee_No, Bom_Code, Juya_Gubun, Order_No, No, Last_No, last_date, last_time, user_id) VALUES
    ('{YESTERDAY8}001001', '{YESTERDAY8}001', '1', '1000', '{YESTERDAY}', '070000', 'P-02', 'FG-1002', 'FG-1002', '64100-NR200', '', 150, 150, 0, '2', NULL, 1, '', '', 'BOM-0010', '1', 'SO-1001', '1', '', '{YESTERDAY}', '070000', 'office'),
    ('{TODAY8}001001', '{TODAY8}001', '1', '1000', '{TODAY}', '060000', 'P-01', 'FG-1001', 'FG-1001', '86630-GA100', '', 300, 300, 0, '2', NULL, 1, '', '', 'BOM-0001', '1', 'SO-1002', '1', '', '{TODAY}', '060000', 'office'),
    ('{TODAY8}002001', '{TODAY8}002', '1', '1000', '{TODAY}', '060500', 'P-01', 'FG-1002', 'FG-1002', '64100-NR200', '', 200, 200, 0, '2', NULL, 1, '', '', 'BOM-0010', '1', 'SO-1002', '2', '', '{TODAY}', '060500', 'office'),
    ('{TODAY8}003001', '{TODAY8}003', '1', '1000', '{TODAY}', '061000', 'P-02', 'FG-1003', 'FG-1003', '65510-DS300', '', 100, 100, 0, '1', NULL, 1, '', '', 'BOM-0020', '1', 'SO-1003', '1', '', '{TODAY}', '061000', 'office'),
    ('{TODAY8}004001', '{TODAY8}004', '1', '1000', '{TODAY}', '040000', 'P-01', 'FG-1001', 'FG-1001', '86630-GA100', '', 100, 100, 100, '3', '{TODAY}', 1, '', '', 'BOM-0001', '2', 'SO-1004', '1', '', '{TODAY}', '070000', 'office'),
    ('{DAY_BEFORE8}001001', '{DAY_BEFORE8}001', '1', '1000', '{DAY_BEFORE}', '070000', 'P-01', 'FG-1001', 'FG-1001', '86630-GA100', '', 200, 200, 200, '3', '{DAY_BEFORE}', 1, '', '', 'BOM-0001', '1', 'SO-0998', '1', '', '{DAY_BEFORE}', '170000', 'office');

INSERT INTO B_JAKUPJISI_MASTER_SUB (Seq, seq_SUB, Jakup_Sun, process_code, equipment_code, product_code, jisi_date, ORDER_QTY, QTY, Bad_Qty, EMPLOYEE_Su, EMPLOYEE_No, Order_No, No, Wan_Yn, end_yn, end_date, PROD_NO) VALUES
    ('{YESTERDAY8}001001', '{YESTERDAY8}001001001', 1, '1000', 'P-02', 'SF-2003', '{YESTERDAY}', 150, 150, 0, 1, 'E1003', 'SO-1001', '1', '', '3', '{YESTERDAY}', '{YESTERDAY8}001001001'),
    ('{YESTERDAY8}001001', '{YESTERDAY8}001001002', 2, '2000', 'W-02', 'FG-1002', '{YESTERDAY}', 150, 0, 0, 1, 'E1007', 'SO-1001', '1', '', '2', NULL, '{YESTERDAY8}001001002'),
    ('{YESTERDAY8}001001', '{YESTERDAY8}001001003', 3, '5000', 'I-01', 'FG-1002', '{YESTERDAY}', 150, 0, 0, 1, '', 'SO-1001', '1', '완', '1', NULL, '{YESTERDAY8}001001003'),
    ('{TODAY8}001001', '{TODAY8}001001001', 1, '1000', 'P-01', 'SF-2001', '{TODAY}', 300, 298, 2, 1, 'E1001', 'SO-1002', '1', '', '3', '{TODAY}', '{TODAY8}001001001'),
    ('{TODAY8}001001', '{TODAY8}001001002', 2, '2000', 'W-01', 'FG-1001', '{TODAY}', 300, 0, 0, 2, 'E1004', 'SO-1002', '1', '', '2', NULL, '{TODAY8}001001002'),
    ('{TODAY8}001001', '{TODAY8}001001003', 3, '3000', 'C-01', 'FG-1001', '{TODAY}', 300, 0, 0, 1, '', 'SO-1002', '1', '', '1', NULL, '{TODAY8}001001003'),
    ('{TODAY8}001001', '{TODAY8}001001004', 4, '4000', 'A-01', 'FG-1001', '{TODAY}', 300, 0, 0, 2, '', 'SO-1002', '1', '', '1', NULL, '{TODAY8}001001004'),
    ('{TODAY8}001001', '{TODAY8}001001005', 5, '5000', 'I-01', 'FG-1001', '{TODAY}', 300, 0, 0, 1, '', 'SO-1002', '1', '완', '1', NULL, '{TODAY8}001001005'),
    ('{TODAY8}002001', '{TODAY8}002001001', 1, '1000', 'P-01', 'SF-2003', '{TODAY}', 200, 0, 0, 1, 'E1002', 'SO-1002', '2', '', '2', NULL, '{TODAY8}002001001'),
    ('{TODAY8}002001', '{TODAY8}002001002', 2, '2000', 'W-01', 'FG-1002', '{TODAY}', 200, 0, 0, 1, '', 'SO-1002', '2', '', '1', NULL, '{TODAY8}002001002'),
    ('{TODAY8}002001', '{TODAY8}002001003', 3, '5000', 'I-01', 'FG-1002', '{TODAY}', 200, 0, 0, 1, '', 'SO-1002', '2', '완', '1', NULL, '{TODAY8}002001003'),
    ('{TODAY8}003001', '{TODAY8}003001001', 1, '1000', 'P-02', 'FG-1003', '{TODAY}', 100, 0, 0, 1, '', 'SO-1003', '1', '', '1', NULL, '{TODAY8}003001001'),
    ('{TODAY8}003001', '{TODAY8}003001002', 2, '2000', 'W-01', 'FG-1003', '{TODAY}', 100, 0, 0, 1, '', 'SO-1003', '1', '', '1', NULL, '{TODAY8}003001002'),
    ('{TODAY8}003001', '{TODAY8}003001003', 3, '3000', 'C-01', 'FG-1003', '{TODAY}', 100, 0, 0, 1, '', 'SO-1003', '1', '', '1', NULL, '{TODAY8}003001003'),
    ('{TODAY8}003001', '{TODAY8}003001004', 4, '5000', 'I-01', 'FG-1003', '{TODAY}', 100, 0, 0, 1, '', 'SO-1003', '1', '완', '1', NULL, '{TODAY8}003001004'),
    ('{TODAY8}004001', '{TODAY8}004001001', 1, '1000', 'P-01', 'SF-2001', '{TODAY}', 100, 100, 0, 1, 'E1005', 'SO-1004', '1', '', '3', '{TODAY}', '{TODAY8}004001001'),
    ('{TODAY8}004001', '{TODAY8}004001002', 2, '5000', 'I-01', 'FG-1001', '{TODAY}', 100, 100, 0, 1, 'E1006', 'SO-1004', '1', '완', '3', '{TODAY}', '{TODAY8}004001002'),
    ('{DAY_BEFORE8}001001', '{DAY_BEFORE8}001001001', 1, '1000', 'P-01', 'SF-2001', '{DAY_BEFORE}', 200, 200, 0, 1, 'E1001', 'SO-0998', '1', '', '3', '{DAY_BEFORE}', '{DAY_BEFORE8}001001001'),
    ('{DAY_BEFORE8}001001', '{DAY_BEFORE8}001001002', 2, '2000', 'W-01', 'FG-1001', '{DAY_BEFORE}', 200, 200, 0, 2, 'E1004', 'SO-0998', '1', '완', '3', '{DAY_BEFORE}', '{DAY_BEFORE8}001001002');

-- Production results. Op_Seq = instruction date yyyymmdd + counter, Op_Seq_sub = Op_Seq + 001,
-- Seq = the step key, Prod_no = the work-order key. Running jobs have no end date yet; they
-- started at 08:30 (welding) and 09:10 (press), or 40 and 20 minutes before the plant was
-- made when that is earlier, so their elapsed time is never negative.
INSERT INTO P_SANGSAN_MASTER (Prod_no, Seq, Op_Seq, Op_Seq_sub, Process_Code, Equipment_Code, Product_Code, JisiQty, Qty, Bad_Qty, Sdate, Stime, Edate, Etime, Min, JISI_DATE, jakup_Date, employee_Su, employee_No, lot_no, Order_No, No, Last_date, Last_time, User_id) VALUES
    ('{YESTERDAY8}001001', '{YESTERDAY8}001001001', '{YESTERDAY8}001', '{YESTERDAY8}001001', '1000', 'P-02', 'SF-2003', 150, 150, 0, '{YESTERDAY}', '13:00', '{YESTERDAY}', '15:30', 150, '{YESTERDAY}', '{YESTERDAY}', 1, 'E1003', '0', NULL, NULL, '{YESTERDAY}', '153000', ''),
    ('{YESTERDAY8}001001', '{YESTERDAY8}001001002', '{YESTERDAY8}002', '{YESTERDAY8}002001', '2000', 'W-02', 'FG-1002', 150, 60, 0, '{YESTERDAY}', '16:00', '', '', 0, '{YESTERDAY}', '{YESTERDAY}', 1, 'E1007', NULL, NULL, NULL, '{YESTERDAY}', '160000', ''),
    ('{TODAY8}004001', '{TODAY8}004001001', '{TODAY8}001', '{TODAY8}001001', '1000', 'P-01', 'SF-2001', 100, 100, 0, '{TODAY}', '04:30', '{TODAY}', '05:40', 70, '{TODAY}', '{TODAY}', 1, 'E1005', '0', NULL, NULL, '{TODAY}', '054000', ''),
    ('{TODAY8}001001', '{TODAY8}001001001', '{TODAY8}002', '{TODAY8}002001', '1000', 'P-01', 'SF-2001', 300, 298, 2, '{TODAY}', '06:10', '{TODAY}', '08:20', 130, '{TODAY}', '{TODAY}', 1, 'E1001', '0', NULL, NULL, '{TODAY}', '082000', ''),
    ('{TODAY8}004001', '{TODAY8}004001002', '{TODAY8}003', '{TODAY8}003001', '5000', 'I-01', 'FG-1001', 100, 100, 0, '{TODAY}', '06:00', '{TODAY}', '07:00', 60, '{TODAY}', '{TODAY}', 1, 'E1006', '0', 'SO-1004', '1', '{TODAY}', '070000', ''),
    ('{TODAY8}001001', '{TODAY8}001001002', '{TODAY8}004', '{TODAY8}004001', '2000', 'W-01', 'FG-1001', 300, 120, 0, '{WELD_START_DATE}', '{WELD_START}', '', '', 0, '{TODAY}', '{TODAY}', 2, 'E1004', NULL, NULL, NULL, '{WELD_START_DATE}', '{WELD_START6}', ''),
    ('{TODAY8}002001', '{TODAY8}002001001', '{TODAY8}005', '{TODAY8}005001', '1000', 'P-01', 'SF-2003', 200, 0, 3, '{PRESS_START_DATE}', '{PRESS_START}', '', '', 0, '{TODAY}', '{TODAY}', 1, 'E1002', NULL, NULL, NULL, '{PRESS_START_DATE}', '{PRESS_START6}', ''),
    ('{DAY_BEFORE8}001001', '{DAY_BEFORE8}001001001', '{DAY_BEFORE8}005', '{DAY_BEFORE8}005001', '1000', 'P-01', 'SF-2001', 200, 200, 0, '{DAY_BEFORE}', '08:00', '{DAY_BEFORE}', '09:30', 90, '{DAY_BEFORE}', '{DAY_BEFORE}', 1, 'E1001', '0', NULL, NULL, '{DAY_BEFORE}', '093000', ''),
    ('{DAY_BEFORE8}001001', '{DAY_BEFORE8}001001002', '{DAY_BEFORE8}006', '{DAY_BEFORE8}006001', '2000', 'W-01', 'FG-1001', 200, 200, 0, '{DAY_BEFORE}', '15:25', '{DAY_BEFORE}', '17:00', 95, '{DAY_BEFORE}', '{DAY_BEFORE}', 2, 'E1004', '0', 'SO-0998', '1', '{DAY_BEFORE}', '170000', '');

INSERT INTO P_BADQTY (Prod_No, Seq, Op_seq, Op_seq_sub, ProcessBad_code, Bad_Qty, Process_Code, EquipMent_Code, Bigo, Product_code, Employee_no, Last_Date, Last_Time, User_Id) VALUES
    ('', '', '{TODAY8}002', '{TODAY8}002001', 'B01', 2, '1000', 'P-01', '', 'SF-2001', '', '{TODAY}', '081500', ''),
    ('', '', '{TODAY8}005', '{TODAY8}005001', 'B02', 3, '1000', 'P-01', '금형 버 확인 필요', 'SF-2003', '', '{TODAY}', '094500', '');

INSERT INTO P_BIGADONG (Prod_No, Seq, Op_seq, Op_seq_sub, bigadong_code, employee_su, Min, Stime, Etime, EquipMent_Code, Bigo, Biga_date, Last_Date, Last_Time, User_Id) VALUES
    ('', '', '{TODAY8}002', '{TODAY8}002001', 'D01', 1, 20, '07:00', '07:20', 'P-01', '', '{TODAY}', '{TODAY}', '072000', ''),
    ('', '', '{TODAY8}005', '{TODAY8}005001', 'D03', 1, 10, '09:00', '09:10', 'P-01', '', '{TODAY}', '{TODAY}', '091000', '');

-- Finished goods: the receipt today of the night-shift order, and the ledger with running balances
-- (FG-1001 ends at 350, FG-1002 at 80 today and 50 after the shipment planned for tomorrow).
INSERT INTO P_PRODUCT_IPGO (ipgo_no, ipgo_no_sub, ipgo_date, product_code, lot_no, operation_no_sub, ipgo_su, palette_su, ipgo_price, ipgo_price_sum, bigo, employee_no, last_date, last_time, user_id) VALUES
    ('{TODAY8}003', '{TODAY8}003001', '{TODAY}', 'FG-1001', '0', '{TODAY8}003001', 100, 0, 0, 0, '', '', '{TODAY}', '070000', '');

INSERT INTO P_PRODUCT_STORE (IPGO_NO, IPGO_NO_SUB, PRODUCT_CODE, IPGO_SU, CULGO_SU, CULGO_TYPE, JEGO_SU, REG_DATE, lot_no, last_date, last_time, user_id) VALUES
    ('{DAY_BEFORE8}006', '{DAY_BEFORE8}006001', 'FG-1001', 200, NULL, '제품입고', 200, '{DAY_BEFORE}', '0', '{DAY_BEFORE}', '170000', ''),
    ('{YESTERDAY8}004', '{YESTERDAY8}004001', 'FG-1001', 150, NULL, '제품입고', 350, '{YESTERDAY}', '0', '{YESTERDAY}', '110000', ''),
    ('SH-{YESTERDAY8}01', 'SH-{YESTERDAY8}01', 'FG-1001', 0, 100, '제품출고', 250, '{YESTERDAY}', '0', '{YESTERDAY}', '150000', 'office'),
    ('{YESTERDAY8}005', '{YESTERDAY8}005001', 'FG-1002', 80, NULL, '제품입고', 80, '{YESTERDAY}', '0', '{YESTERDAY}', '160000', ''),
    ('{TODAY8}003', '{TODAY8}003001', 'FG-1001', 100, NULL, '제품입고', 350, '{TODAY}', '0', '{TODAY}', '070000', ''),
    ('SH-{TOMORROW8}01', 'SH-{TOMORROW8}01', 'FG-1002', 0, 30, '제품출고', 50, '{TOMORROW}', '0', '{TODAY}', '080000', 'office');

-- Lot genealogy the job ends recorded: coil -> pressed beam -> welded beam assembly two days
-- ago, and the same coil (with a second one) in today's pressed beams, whose lot the night
-- shift's inspection used. A lot made by a result is the lot of its move ticket (day/process).
INSERT INTO P_LOT_GENEALOGY (op_seq_sub, product_code, out_lot_no, process_code, equipment_code, component_code, lot_no, use_qty, reg_date, reg_time, user_id) VALUES
    ('{DAY_BEFORE8}005001', 'SF-2001', '{DAY_BEFORE8}/1000', '1000', 'P-01', 'RM-3001', '{DAY_BEFORE8}-M3001-01', 640, '{DAY_BEFORE}', '093000', ''),
    ('{DAY_BEFORE8}006001', 'FG-1001', '{DAY_BEFORE8}/2000', '2000', 'W-01', 'SF-2001', '{DAY_BEFORE8}/1000', 200, '{DAY_BEFORE}', '170000', ''),
    ('{DAY_BEFORE8}006001', 'FG-1001', '{DAY_BEFORE8}/2000', '2000', 'W-01', 'SF-2002', '{DAY_BEFORE8}/1000', 400, '{DAY_BEFORE}', '170000', ''),
    ('{DAY_BEFORE8}006001', 'FG-1001', '{DAY_BEFORE8}/2000', '2000', 'W-01', 'RM-3003', '{DAY_BEFORE8}-M3003-01', 800, '{DAY_BEFORE}', '170000', ''),
    ('{TODAY8}001001', 'SF-2001', '{TODAY8}/1000', '1000', 'P-01', 'RM-3001', '{DAY_BEFORE8}-M3001-01', 320, '{TODAY}', '054000', ''),
    ('{TODAY8}003001', 'FG-1001', '{TODAY8}/5000', '5000', 'I-01', 'SF-2001', '{TODAY8}/1000', 100, '{TODAY}', '070000', ''),
    ('{TODAY8}002001', 'SF-2001', '{TODAY8}/1000', '1000', 'P-01', 'RM-3001', '{DAY_BEFORE8}-M3001-01', 634.5, '{TODAY}', '082000', ''),
    ('{TODAY8}002001', 'SF-2001', '{TODAY8}/1000', '1000', 'P-01', 'RM-3001', '{YESTERDAY8}-M3001-02', 325.5, '{TODAY}', '082000', '');

-- Mold test conditions of the running press job, day shift.
INSERT INTO Q_MOLDTEST_RESULT (op_seq_sub, product_code, test_date,
    cylinder1, sacul1, speed1, mm1, cylinder2, sacul2, speed2, mm2, cylinder3, sacul3, speed3, mm3,
    cylinder4, sacul4, speed4, mm4, cylinder5, sacul5, speed5, mm5,
    time_s_ju, time_s_ya, time_n_ju, time_n_ya, time_h_ju, time_h_ya,
    cv_ju1, shot_ju1, gadong_ju1, cv_ya1, shot_ya1, gadong_ya1) VALUES
    ('{TODAY8}002001001', 'SF-2003', '{TODAY}',
    230, 80, 45, 60, 225, 75, 40, 45, 220, 70, 35, 30,
    215, 60, 30, 15, 5.2, 55, NULL, 5,
    4.5, NULL, 18, NULL, 3.2, NULL,
    120, 120, 60, NULL, NULL, NULL);
